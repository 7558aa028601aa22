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

namespace fw {

// Parses a whole text into a new tree (every node reading instance slot 0,
// all sharing one new instance list).  Raises SyntaxExcept.
std::unique_ptr<TOperator> ParseExpression(std::string_view text);

// Compiles a condition text; an empty text gives a condition without an
// operand (false).  Raises SyntaxExcept.
std::unique_ptr<TCondition> CompileCondition(std::string_view text);

}  // namespace fw

// The tool that compiles any expression: its output is the root of the tree.
// The creator does not keep what it produced once the caller takes it; a tree
// that was taken outlives the creator.
class TExpressionCreator {
public:
    TExpressionCreator() = default;
    TExpressionCreator(const TExpressionCreator&) = delete;
    TExpressionCreator& operator=(const TExpressionCreator&) = delete;
    virtual ~TExpressionCreator();

    const std::string& Command() const { return command_; }
    void SetCommand(std::string command) { command_ = std::move(command); }

    // Empty command: no output.  Otherwise the output is the parse of the
    // command; a syntax error leaves no output and propagates.
    virtual void Execute();
    virtual std::unique_ptr<TOperator> Parse(std::string_view text);

    TOperator* Output() const { return output_.get(); }
    std::unique_ptr<TOperator> TakeOutput() { return std::move(output_); }

protected:
    std::unique_ptr<TOperator> output_;

private:
    std::string command_;
};

// The tool that compiles a condition: its output is a TCondition named
// "Condition" whose operand is the parse of the command (none for an empty
// command, or after a syntax error, which still propagates).
class TCondCreator : public TExpressionCreator {
public:
    void Execute() override;
    TCondition* Condition() const;
    std::unique_ptr<TCondition> TakeCondition();
};
