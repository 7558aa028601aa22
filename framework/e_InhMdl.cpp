#include "framework/e_InhMdl.h"

#include <vector>

#include "framework/E_Class.h"

namespace {
// `cls` is `ancestor` or a descendant of it; false when either is missing.
bool descends(TElementClass cls, TElementClass ancestor) {
    return cls && ancestor && cls->inheritsFrom(*ancestor);
}
}  // namespace

FP_DEFINE_CLASS(TModelItems)

FP_DEFINE_CLASS(TInheritanceModel,
    fw::ro<&Self::Items>("Items").notStored(),
    fw::ro<&Self::NoItems>("NoItems").notStored(),
    // Written as an element: a class's table cannot name the class itself.
    fw::wo<[](TInheritanceModel& m, TElement* e) { m.SetNextItem(dynamic_cast<TInheritanceModel*>(e)); }>(
        "NextItem").notStored(),
    fw::prop<&Self::GetElementClassName, &Self::SetElementClassName>("ElementClassName"))

FP_DEFINE_CLASS(TInheritanceModelEntity,
    fw::field<&Self::Error>("Error").notStored().def(0),
    fw::ro<&Self::ActualItem>("ActualItem").notStored(),
    fw::prop<&Self::GetActualClassName, &Self::SetActualClassName>("ActualClassName").notStored(),
    fw::ro<&Self::IsError>("IsError").notStored(),
    fw::wo<&Self::SetNewClassName>("NewClassName").notStored(),
    fw::wo<&Self::SetFindClassName>("FindClassName").notStored(),
    fw::wo<&Self::SetDeleteActualItem>("DeleteActualItem").notStored(),
    fw::prop<&Self::GetItemClassName, &Self::SetItemClassName>("ItemClassName"))

// --- TInheritanceModel ----------------------------------------------------------------

TModelItems* TInheritanceModel::ExistingItems() {
    if (!items_) items_ = dynamic_cast<TModelItems*>(FindByClass(TModelItems::staticClass()));
    return items_.get();
}

TModelItems* TInheritanceModel::Items() {
    if (TModelItems* items = ExistingItems()) return items;
    auto* items = new TModelItems;
    AddElement(items);
    items_ = items;
    return items;
}

bool TInheritanceModel::NoItems() {
    TModelItems* items = ExistingItems();
    return !items || items->IsEmpty();
}

void TInheritanceModel::SetNextItem(TInheritanceModel* model) {
    if (!model || model == this) return;
    TModelItems* items = Items();
    for (int i = static_cast<int>(items->MemberCount()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(items->MemberCount())) continue;
        auto* item = dynamic_cast<TInheritanceModel*>(items->Member(static_cast<std::size_t>(i)));
        if (!item || item == model) continue;
        if (descends(item->ElementClass(), model->ElementClass())) {
            // A model of a descendant class moves below the new one.
            items->RemoveElement(item);
            model->Items()->AddElement(item);
        } else if (descends(model->ElementClass(), item->ElementClass())) {
            item->SetNextItem(model);
        }
    }
    if (model->HasNoOwner()) items->AddElement(model);
}

void TInheritanceModel::SetElementClass(TElementClass cls) {
    class_ = cls;
    if (cls) SetName(cls->name());
}

std::string TInheritanceModel::GetElementClassName() const { return class_ ? class_->name() : std::string(); }

void TInheritanceModel::SetElementClassName(const std::string& name) { SetElementClass(FindElementClass(name)); }

TInheritanceModel* TInheritanceModel::FindModelForClass(TElementClass cls) {
    TInheritanceModel* self = class_ ? this : nullptr;
    if ((cls && cls == class_) || NoItems()) return self;
    const std::vector<TElement*> items = ExistingItems()->Members();
    for (TElement* member : items) {
        auto* item = dynamic_cast<TInheritanceModel*>(member);
        if (item && item->Covers(cls)) return item->FindModelForClass(cls);
    }
    return self;
}

TInheritanceModel* TInheritanceModel::FindModelForClassName(std::string_view name) {
    return FindModelForClass(FindElementClass(name));
}

bool TInheritanceModel::Covers(TElementClass cls) const { return !class_ || descends(cls, class_); }

// --- TInheritanceModelEntity -----------------------------------------------------------

std::string TInheritanceModelEntity::GetActualClassName() {
    TInheritanceModel* actual = ActualItem();
    if (!actual) {
        Error = NoActualItem;
        return "NIL";
    }
    return actual->GetElementClassName();
}

void TInheritanceModelEntity::SetNewClassName(const std::string& name) {
    actual_.reset();
    Error = NoError;
    if (name.empty()) return;
    TElementClass cls = FindElementClass(name);
    if (!cls) {
        Error = ClassNotRegistered;
        return;
    }
    TPersistent* made = EffectiveItemClass().create();
    auto* item = dynamic_cast<TInheritanceModel*>(made);
    if (!item) {
        delete made;
        return;
    }
    item->SetElementClass(cls);
    actual_ = item;
    SetNextItem(item);
}

void TInheritanceModelEntity::SetActualClassName(const std::string& name) {
    Error = NoError;
    TInheritanceModel* actual = ActualItem();
    if (!actual) {
        Error = NoActualItem;
        return;
    }
    if (actual != this) delete actual;
    SetNewClassName(name);
}

void TInheritanceModelEntity::SetFindClassName(const std::string& name) {
    Error = NoError;
    TElementClass cls = FindElementClass(name);
    if (!cls) {
        Error = ClassNotRegistered;
        actual_.reset();
        return;
    }
    TInheritanceModel* model = FindModelForClass(cls);
    actual_ = model;
    if (!model) Error = NoModelForClass;
}

void TInheritanceModelEntity::SetDeleteActualItem(bool) {
    TInheritanceModel* actual = ActualItem();
    if (!actual) return;
    if (actual != this) delete actual;
    actual_.reset();
    Error = NoActualItem;
}

const fw::ClassInfo& TInheritanceModelEntity::ItemClass() const { return TInheritanceModel::staticClass(); }

std::string TInheritanceModelEntity::GetItemClassName() const { return EffectiveItemClass().name(); }

void TInheritanceModelEntity::SetItemClassName(const std::string& name) {
    TElementClass cls = FindElementClass(name);
    itemClass_ = cls && cls->inheritsFrom(TInheritanceModel::staticClass()) ? cls : &TInheritanceModel::staticClass();
}
