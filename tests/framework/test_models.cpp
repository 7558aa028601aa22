// Element, tool and inheritance models and the system register.
#include <string>
#include <vector>

#include "fixture.h"
#include "framework/E_Class.h"
#include "framework/Worlds.h"
#include "framework/e_ElementModel.h"
#include "framework/e_InhMdl.h"
#include "framework/e_SysReg.h"

namespace {

// Checks models that arrange themselves by class inheritance, containers that element and tool
// models create on demand, and the system register that serves settings per class. Four of the
// test classes form one inheritance chain and a fifth stands outside it; the fixture registers
// them because models are given classes as name strings. Tests feed names to a root model, compare
// the resulting shape through tree(), and read the outcome of a command from the root's Error and
// its actual item. The register test uses the same lookup to show a class inheriting settings from
// its nearest modelled ancestor.
class TInhA : public TOwnerEntity {
    FP_CLASS(TInhA, TOwnerEntity)
};
class TInhB : public TInhA {
    FP_CLASS(TInhB, TInhA)
};
class TInhC : public TInhB {
    FP_CLASS(TInhC, TInhB)
};
class TInhCC : public TInhC {
    FP_CLASS(TInhCC, TInhC)
};
// Derives outside the TInhA chain, so no model of that chain can answer for it and its own model
// has to become a sibling.
class TInhOther : public TOwnerElement {
    FP_CLASS(TInhOther, TOwnerElement)
};
FP_DEFINE_CLASS(TInhA)
FP_DEFINE_CLASS(TInhB)
FP_DEFINE_CLASS(TInhC)
FP_DEFINE_CLASS(TInhCC)
FP_DEFINE_CLASS(TInhOther)

class ModelsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // SetUp runs before every test, so a class already found by name is skipped instead of
        // being registered a second time.
        for (const fw::ClassInfo* cls : {&TInhA::staticClass(), &TInhB::staticClass(), &TInhC::staticClass(),
                                         &TInhCC::staticClass(), &TInhOther::staticClass()})
            if (!FindElementClass(cls->name())) RegisterElementClass(*cls);
    }

    // The tree below a model as "Name(children...)".
    static std::string tree(TInheritanceModel* model) {
        // Builds the text depth first. A model without items is its bare name, so B and C side by
        // side under A read "A(B C)", while C nested in B reads "A(B(C))".
        std::string text = model->GetName();
        if (model->NoItems()) return text;
        text += "(";
        bool first = true;
        for (TElement* member : model->Items()->Members()) {
            if (!first) text += " ";
            first = false;
            text += tree(dynamic_cast<TInheritanceModel*>(member));
        }
        return text + ")";
    }
};

TEST_F(ModelsTest, ElementModelContainers) {
    TElementModel model("m");
    EXPECT_TRUE(model.GetPropertyBool("NoModelProperties"));
    EXPECT_EQ(model.FindByName("PROPERTIES"), nullptr);  // asking did not create it
    EXPECT_EQ(model.LastPropertyModel(), nullptr);
    // The container comes into being with this first call; the pointer comparison further down
    // shows that later calls return the same one.
    TOwnerEntity* properties = model.ModelProperties();
    EXPECT_EQ(properties->GetName(), "PROPERTIES");
    EXPECT_TRUE(model.NoModelProperties());  // present but empty
    // Writing this property is a command: each write appends a property model instead of
    // overwriting the previous one, so after two writes the last model is "Sirka".
    model.SetPropertyValue("NewPropertyName", "Delka");
    model.SetPropertyValue("NewPropertyName", "Sirka");
    EXPECT_FALSE(model.NoModelProperties());
    EXPECT_EQ(model.GetValueByPath("LastPropertyModel.Name"), "Sirka");
    EXPECT_EQ(model.ModelProperties(), properties);

    model.SetPropertyValue("NewElementName", "Podprvek");
    EXPECT_EQ(model.GetValuesByPath("ModelElements.ELEMENT.Name"), std::vector<std::string>{"Podprvek"});
    EXPECT_TRUE(model.NoImages());
    model.SetPropertyValue("NewImage", "strom.bmp");
    EXPECT_EQ(model.Images()->GetValueAt(0), "strom.bmp");

    TToolModel tools("t");
    EXPECT_TRUE(tools.NoModelTools());
    // An object property that points at nothing reads as the text "0".
    EXPECT_EQ(tools.GetPropertyValue("LastToolModel"), "0");
    tools.SetNewToolName("a");
    EXPECT_EQ(tools.GetValueByPath("LastToolModel.Name"), "a");
    EXPECT_EQ(tools.ModelTools()->GetName(), "TOOLS");
}

TEST_F(ModelsTest, InsertionOrdersByInheritance) {
    TInheritanceModelEntity root;
    // The most derived class comes first, so each later name has to be put above what is already
    // there: C, then B(C), then A(B(C)).
    for (const char* name : {"TInhC", "TInhB", "TInhA"}) root.SetNewClassName(name);
    EXPECT_EQ(tree(&root), "TInheritanceModelEntity(TInhA(TInhB(TInhC)))");

    TInheritanceModelEntity other;
    // TInhCC first lands directly under TInhA and TInhOther beside TInhA. TInhB arrives last and
    // has to slip in between, taking the existing TInhCC model below itself.
    for (const char* name : {"TInhA", "TInhCC", "TInhOther", "TInhB"}) other.SetNewClassName(name);
    EXPECT_EQ(tree(&other), "TInheritanceModelEntity(TInhA(TInhB(TInhCC)) TInhOther)");
    EXPECT_EQ(other.Items()->GetName(), "ITEMS");
}

TEST_F(ModelsTest, FindModelForClass) {
    TInheritanceModelEntity root;
    for (const char* name : {"TInhA", "TInhC"}) root.SetNewClassName(name);
    struct Case {
        const char* find;
        const char* model;  // nullptr: none
        // 0 means a model was found, 1 that the class is registered but neither it nor an ancestor
        // has a model, 2 that the name is not registered.
        int error;
    } cases[] = {
        {"TInhCC", "TInhC", 0},     // nearest ancestor
        {"TInhC", "TInhC", 0},      // itself
        {"TInhB", "TInhA", 0},      // between the two
        {"TInhOther", nullptr, 1},  // registered, unrelated
        {"TNeni", nullptr, 2},      // not registered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        // Writing the property runs the search and leaves its result in Error and the actual item.
        // All cases share one root, so the failing ones also prove that the item found before them
        // is dropped.
        root.SetPropertyValue("FindClassName", c.find);
        EXPECT_EQ(root.Error, c.error);
        EXPECT_EQ(root.GetPropertyBool("IsError"), c.error != 0);
        if (c.model) {
            ASSERT_NE(root.ActualItem(), nullptr);
            EXPECT_EQ(root.GetPropertyValue("ActualClassName"), c.model);
        } else {
            EXPECT_EQ(root.ActualItem(), nullptr);
        }
    }
    EXPECT_EQ(root.FindModelForClassName("TInhCC")->GetElementClassName(), "TInhC");
    // TElement is a base of the modelled classes, yet gets no model: the search climbs from the
    // wanted class to its ancestors and does not descend to derived classes.
    EXPECT_EQ(root.FindModelForClassName("TElement"), nullptr);
}

TEST_F(ModelsTest, ActualItemCommands) {
    TInheritanceModelEntity root;
    // With no actual item the class name reads "NIL" and Error becomes 3; setting a class name in
    // that state gives 3 as well.
    EXPECT_EQ(root.GetActualClassName(), "NIL");
    EXPECT_EQ(root.Error, 3);
    root.SetActualClassName("TInhA");
    EXPECT_EQ(root.Error, 3);

    root.SetNewClassName("TInhA");
    root.SetNewClassName("TInhB");
    // An insertion makes the new model the actual one, which is why the next command acts on
    // TInhB.
    EXPECT_EQ(root.GetActualClassName(), "TInhB");
    root.SetActualClassName("TInhC");  // replaces B by C
    EXPECT_EQ(tree(&root), "TInheritanceModelEntity(TInhA(TInhC))");
    root.SetPropertyValue("DeleteActualItem", "True");
    // The deletion itself worked, as the tree below shows; 3 reports that no item is actual any
    // more.
    EXPECT_EQ(root.Error, 3);
    EXPECT_EQ(tree(&root), "TInheritanceModelEntity(TInhA)");
    root.SetNewClassName("TNeni");
    EXPECT_EQ(root.Error, 2);
    root.SetNewClassName("");
    EXPECT_EQ(root.Error, 0);
    EXPECT_EQ(root.ActualItem(), nullptr);
}

TEST_F(ModelsTest, ItemClass) {
    TInheritanceModelEntity root;
    EXPECT_EQ(root.GetPropertyValue("ItemClassName"), "TInheritanceModel");
    // TStringElement is refused as an item class, and the previous setting stays in force.
    root.SetPropertyValue("ItemClassName", "TStringElement");
    EXPECT_EQ(root.GetPropertyValue("ItemClassName"), "TInheritanceModel");
    // Has to precede the insertion, since the item class decides which type of model
    // SetNewClassName creates.
    root.SetPropertyValue("ItemClassName", "TRegisterClassModel");
    root.SetNewClassName("TInhA");
    EXPECT_NE(dynamic_cast<TRegisterClassModel*>(root.ActualItem()), nullptr);

    TRegisterClassModels models;
    EXPECT_EQ(models.GetItemClassName(), "TRegisterClassModel");
}

TEST_F(ModelsTest, SystemRegister) {
    TWorld world;
    TSystemRegister* reg = world.GetSystemRegister();
    // As a start script fills it.
    reg->SetPropertyValue("Name", "System register");
    TRegisterClassModels* models = reg->ClassModels();
    models->SetNewClassName("TInhA");
    // ActualClassModel() follows the latest SetNewClassName, so the settings of TInhA must be
    // written before TInhC is added.
    models->ActualClassModel()->SetPropertyValue("ImageIndex", "4");
    models->ActualClassModel()->SetPropertyValue("Editor", "TFProp");
    models->SetNewClassName("TInhC");
    models->ActualClassModel()->ImageIndex = 9;
    reg->Images()->NextValue("strom.bmp");
    reg->Cursors()->NextValue("ruka.cur");

    // Neither class looked up here has a model of its own: TInhCC falls back to TInhC and its 9,
    // TInhB to TInhA and its "TFProp".
    EXPECT_EQ(models->ClassModelOf(&TInhCC::staticClass())->ImageIndex, 9);
    EXPECT_EQ(models->ClassModelOf(&TInhB::staticClass())->Editor, "TFProp");
    EXPECT_EQ(models->ClassModelOf(&TInhOther::staticClass()), nullptr);
    EXPECT_EQ(reg->ClassModels(), models);
    EXPECT_EQ(models->GetName(), "CLASS MODELS");
    EXPECT_EQ(world.GetValuesByPath("SystemRegister.FindElementByName(IMAGES).ELEMENT.Value"),
              (std::vector<std::string>{"strom.bmp"}));
    EXPECT_EQ(reg->Cursors()->GetName(), "CURSORS");
    EXPECT_EQ(models->ActualClassModel()->PropertyModels()->GetName(), "PROPERTY MODELS");
    EXPECT_EQ(models->ActualClassModel()->Shell()->GetName(), "SHELL");

    // The tile device's setting: a string list "RASTER" added by a script.
    auto* raster = new TStringListElement;
    raster->SetName("RASTER");
    raster->NextValue("MEMORY_TILE");
    reg->AddElement(raster);
    EXPECT_EQ(world.GetValueByPath("SystemRegister.FindElementByName(RASTER).Count"), "1");
}

TEST_F(ModelsTest, RegisteredByName) {
    // The fixture does not register these names, so they must already be known to the class
    // register.
    for (const char* name : {"TPropertyModel", "TElementModel", "TToolModel", "TSystemRegister",
                             "TRegisterClassModel", "TRegisterClassModels", "TRegisterPropertyModel"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(FindElementClass(name), nullptr);
    }
    // These stay out of the register even though TInheritanceModel is the default item class name
    // and the tests construct TInheritanceModelEntity directly.
    for (const char* name : {"TInheritanceModel", "TInheritanceModelEntity", "TModelItems"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindElementClass(name), nullptr);
    }
}

}  // namespace
