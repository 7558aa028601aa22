/*
 * Defines the three input event classes, without any published properties.
 */
#include "framework/InputEvents.h"

FP_DEFINE_CLASS(TVamirShiftEvent)
FP_DEFINE_CLASS(TVamirMouseEvent)
FP_DEFINE_CLASS(TVamirKeyEvent)
