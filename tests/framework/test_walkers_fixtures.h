#pragma once
// Element classes for the tests of conditions, walkers, selectors and
// grouping: a node with published properties of every kind a condition reads,
// and a store of further properties served only through the property
// protocol (as the forest elements serve theirs).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Elements.h"
#include "framework/Tools.h"

enum class TExprTestStav : std::uint8_t { Novy, Stary };
FP_ENUM(TExprTestStav, "TExprTestStav", "Novy", "Stary")

class TExprTestNode : public TOwnerEntity {
    FP_CLASS(TExprTestNode, TOwnerEntity)
public:
    TExprTestNode() = default;
    explicit TExprTestNode(std::string name) : TOwnerEntity(std::move(name)) {}

    std::int32_t ODD = 0;
    std::uint8_t Kod = 0;
    double Plocha = 0;
    std::string DIL;
    bool Platny = false;
    char Znak = 'A';
    TExprTestStav Stav = TExprTestStav::Novy;
    // Served only through the property protocol.
    std::map<std::string, std::string> Extra;

    std::string GetPropertyValue(std::string_view name) override;
    bool SetPropertyValue(std::string_view name, std::string_view text) override;
};

class TExprTestSubNode : public TExprTestNode {
    FP_CLASS(TExprTestSubNode, TExprTestNode)
public:
    using TExprTestNode::TExprTestNode;
};

// A tool that records the name of every Input it runs on and answers with
// its Input as Output, except for the name it refuses.
class TExprTestRecorder : public TTool {
    FP_CLASS(TExprTestRecorder, TTool)
public:
    std::vector<std::string> seen;
    std::string refuse;

protected:
    void DoExecute() override;
};

// Registers the framework's classes and these two, once.
void RegisterExprTestClasses();
