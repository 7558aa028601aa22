#pragma once
// Compiling condition and expression texts into operator trees (T_Oper.h).
//
//   TCondCreator creator;
//   creator.SetCommand("ODD > 5 AND DIL = 'a'");
//   creator.Execute();                       // SyntaxExcept on a bad text
//   std::unique_ptr<TCondition> cond = creator.TakeCondition();
//   cond->SetInstance(0, element);
//   bool ok = cond->Evaluate();
//
// A text that fails to compile raises SyntaxExcept with the message and the
// 1-based character position; the creator's output is then no tree
// (TExpressionCreator) or a condition without an operand, which is false
// (TCondCreator).  A condition that failed to compile is never true.
#include <memory>
#include <string>
#include <string_view>

#include "framework/Syntax.h"
#include "framework/T_Oper.h"
#include "framework/Tools.h"

namespace fw {

// Parses a whole text into a new tree (every node reading instance slot 0,
// all sharing one new instance list).  Raises SyntaxExcept.
std::unique_ptr<TOperator> ParseExpression(std::string_view text);

// Compiles a condition text; an empty text gives a condition without an
// operand (false).  Raises SyntaxExcept.
std::unique_ptr<TCondition> CompileCondition(std::string_view text);

}  // namespace fw

// The tool that compiles any expression: Command is the text; the tree it
// leaves is taken with TakeOutput (trees are not elements, so the tool's
// element output stays empty).  The tool does not keep a tree it was asked
// for: a tree that was taken outlives the tool.
class TExpressionCreator : public TTool {
    FP_CLASS(TExpressionCreator, TTool)
public:
    using TTool::TTool;
    ~TExpressionCreator() override;

    const std::string& Command() const { return command_; }
    void SetCommand(std::string command) { command_ = std::move(command); }

    // Returns a new tree; raises SyntaxExcept.
    virtual std::unique_ptr<TOperator> Parse(std::string_view text);

    // The tree of the last run: none for an empty command or after a syntax
    // error (which propagates out of Execute).
    TOperator* Output() const { return tree_.get(); }
    std::unique_ptr<TOperator> TakeOutput() { return std::move(tree_); }

protected:
    void DoExecute() override;

    std::unique_ptr<TOperator> tree_;

private:
    std::string command_;
};

// The tool that compiles a condition: its output is a TCondition named
// "Condition" whose operand is the parse of the command (none for an empty
// command, or after a syntax error, which still propagates).
class TCondCreator : public TExpressionCreator {
    FP_CLASS(TCondCreator, TExpressionCreator)
public:
    using TExpressionCreator::TExpressionCreator;

    TCondition* Condition() const;
    std::unique_ptr<TCondition> TakeCondition();

protected:
    void DoExecute() override;
};
