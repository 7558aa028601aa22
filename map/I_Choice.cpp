/*
 * Shows a picked element in up to two windows: its properties first, then the attribute row of a
 * GIS object. DoExecute runs the sequence and AttributesOf does the lookup, going from the
 * element's property holder to its master's properties and on to a table row. A failed step there
 * yields no window.
 */
#include "map/I_Choice.h"

#include <algorithm>

#include "map/E_Ferum.h"
#include "map/E_Space.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

FP_DEFINE_CLASS(TChoicedElementInterpret,
    fw::field<&Self::DontViewProps>("DontViewProps"),
    fw::field<&Self::DontViewDBF>("DontViewDBF"),
    fw::field<&Self::Left>("Left"),
    fw::field<&Self::Top>("Top"))

std::optional<map::AttributeWindow> TChoicedElementInterpret::AttributesOf(TElement* element, int left, int top) {
    auto* entity = dynamic_cast<TSpaceEntity*>(element);
    auto* holder = entity ? dynamic_cast<TFerumProps*>(entity->GetProperties()) : nullptr;
    if (!holder) return std::nullopt;
    auto* master = dynamic_cast<TFerumProps*>(holder->MasterProps());
    const std::string block = holder->BlockName();
    if (!master || block.empty()) return std::nullopt;

    // A table of the window's own, so the register's table keeps its place.
    TFerumDBFTable table;
    if (!table.OpenForObject(block, holder->ObjectType(), master->Druh, holder->OrigNo())) return std::nullopt;
    map::AttributeWindow window;
    std::size_t longest = 0;
    for (const std::string& name : table.File().fieldNames()) {
        std::string value = table.FieldValue(name);
        // Measured before the move below takes the value away.
        longest = std::max(longest, platform::text::length(value));
        window.rows.emplace_back(name, std::move(value));
    }
    const int fields = static_cast<int>(window.rows.size());
    // Sizes follow the longest value, cut off at 400: a longest value of 25 gives valueWidth 250
    // and width 370.
    const int l = static_cast<int>(std::min<std::size_t>(longest, 400));
    window.nameWidth = 100;
    window.valueWidth = l * 10;
    window.width = l * 10 + 120;
    // From 20 fields on the height stops growing; below that each row adds rowHeight plus one.
    window.height = fields >= 20 ? 20 * window.rowHeight + 28 : (window.rowHeight + 1) * fields + 28;
    window.left = left;
    window.top = top;
    return window;
}

void TChoicedElementInterpret::DoExecute() {
    TElement* input = GetInput();
    if (!input) return;
    if (!DontViewProps) map::Dialogs().ShowProperties(input, Left, Top);
    if (DontViewDBF) return;
    // Declared outside the block so that the busy cursor object is gone before the window is
    // shown.
    std::optional<map::AttributeWindow> window;
    {
        platform::ui::BusyCursor busy;
        window = AttributesOf(input, Left, Top);
    }
    if (window) map::Dialogs().ShowAttributes(*window);
}
