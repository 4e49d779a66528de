// Code generation: the compile operation of every node class of the parse
// tree. Compiling the root compiles a whole class: its method declarations,
// each method's code and the class body. Names resolve, in this order, to
// locals, parameters, global values, "this", and members of the class
// (declared by first use).
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "compiler/compile_context.h"
#include "platform/ascii_case.h"
#include "compiler/parse_nodes.h"
#include "runtime/classes/class_record.h"
#include "runtime/bytecode/code_fusion.h"
#include "runtime/resource.h"
#include "tools/report/messages.h"

namespace vorda::compiler {

using tools::Translate;

// Raises ECmpError with the class's name, or with an empty name when no class is set; every
// compile error in this file goes through here.
void TContext::Fail(const std::string& text) const { throw ECmpError(cls ? cls->name : std::string(), text); }

namespace {

// Every node of the language's trees is a TResList: the language makes its
// nodes only of its own node classes (anything unnamed is a G_Err).
TResList* NodeAt(const TResultList& node, size_t i) {
  // Null for a missing child or a token, so callers can compile optional parts without checking
  // first.
  if (i >= node.Count() || node.IsToken(i)) return nullptr;
  return static_cast<TResList*>(node[i].node);
}

// Precondition: child i exists and is a node; nothing here checks it.
const TResultList& GroupAt(const TResultList& node, size_t i) { return *node[i].node; }

std::string_view TokenText(const TResultList& node, size_t i) { return node.Token(i).Text(); }

// The token's start measured from context.sourceStart, which is the offset MarkStatement records.
int32_t TokenOffset(const TContext& context, const TResultList& node, size_t i) {
  return static_cast<int32_t>(node.Token(i).Start() - context.sourceStart);
}

// Returns the child's result, or 0 when the child is absent. G_ArgList returns its argument count,
// so an absent argument list counts as zero arguments.
int32_t CompileChild(TContext& context, const TResultList& node, size_t i) {
  TResList* child = NodeAt(node, i);
  return child ? child->Compile(context) : 0;
}

// Sets the statement offset and records it for the code that follows.
void MarkStatement(TContext& context, int32_t offset) {
  // Kept in the context as well as marked, so a call inside the statement can mark the same offset
  // again after its arguments (see G_LValE).
  context.statementOffset = offset;
  context.writer->MarkPoint(offset);
}

// A loop's break list for the time of its body.
class BreakScope {
 public:
  // Installs its own list and keeps the enclosing one, so a break in a nested loop leaves only the
  // innermost loop.
  explicit BreakScope(TContext& context) : context_(context), saved_(context.breakList) { context.breakList = &breaks; }
  ~BreakScope() { context_.breakList = saved_; }
  void PatchAll(int32_t target) {
    for (int32_t at : breaks) context_.writer->PatchJump(at, target);
  }
  std::vector<int32_t> breaks;

 private:
  TContext& context_;
  std::vector<int32_t>* saved_;
};

// The want-reference flag for a scope, restored at its end.
class WantReference {
 public:
  // Restores the earlier flag when the scope ends, so a part that asks for values does not change
  // what the enclosing target wants.
  WantReference(TContext& context, bool want) : context_(context), saved_(context.wantReference) {
    context.wantReference = want;
  }
  ~WantReference() { context_.wantReference = saved_; }

 private:
  TContext& context_;
  bool saved_;
};

int32_t IndexOfName(const std::vector<std::string>& names, std::string_view name) {
  // Names match ignoring ASCII case and the first match wins; -1 means no match.
  for (size_t i = 0; i < names.size(); ++i)
    if (platform::EqualIgnoringAsciiCase(names[i], name)) return static_cast<int32_t>(i);
  return -1;
}

// The names of a `G_VArgList`: SYMBOL, then pairs of "," and SYMBOL.
std::vector<std::string> NamesOf(const TResultList* list) {
  std::vector<std::string> names;
  if (!list || list->Empty()) return names;
  names.emplace_back(TokenText(*list, 0));
  if (list->Count() > 1) {
    const TResultList& pairs = GroupAt(*list, 1);
    // The pairs alternate "," and a name, so the names sit at odd indexes: for "a, b, c" the
    // result is a, b, c.
    for (size_t i = 1; i < pairs.Count(); i += 2) names.emplace_back(TokenText(pairs, i));
  }
  return names;
}

// The bytes between the quotes with the escapes undone; a double-byte
// character is copied whole, even when its second byte is a backslash.
std::string DecodeString(std::string_view token) {
  // Drops the first and last characters (the quotes); a token shorter than 2 characters decodes to
  // an empty string.
  std::string_view body = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
  std::string out;
  out.reserve(body.size());
  bool escape = false;
  for (size_t i = 0; i < body.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(body[i]);
    if (escape) {
      // Only n, r and t have special meanings; any other escaped byte, such as a quote or a
      // backslash, is kept as it is. A backslash at the very end is dropped.
      out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : static_cast<char>(c);
      escape = false;
    } else if ((c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      out += static_cast<char>(c);
      if (i + 1 < body.size()) out += body[++i];
    } else if (c == '\\') {
      escape = true;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Compiles `operand, (operator, operand)*` left to right.
int32_t CompileOperatorChain(TContext& context, const TResultList& node) {
  // For a + b - c this writes a, b, "+", c, "-", so the operators apply left to right.
  CompileChild(context, node, 0);
  if (node.Count() < 2) return 0;
  const TResultList& pairs = GroupAt(node, 1);
  for (size_t i = 0; i + 1 < pairs.Count(); i += 2) {
    CompileChild(context, pairs, i + 1);
    context.writer->WriteOperator(TokenText(pairs, i));
  }
  return 0;
}

// Compiles `operand, (operator, operand)*` with a short-circuit jump before
// every further operand, all landing at the end of the chain.
int32_t CompileShortCircuitChain(TContext& context, const TResultList& node, bool isOr) {
  CompileChild(context, node, 0);
  if (node.Count() < 2) return 0;
  const TResultList& pairs = GroupAt(node, 1);
  std::vector<int32_t> jumps;
  // For a || b || c this writes a, jump, b, jump, c. Each jump is written with offset 0 and
  // patched once the end is known, so every jump leaves the chain at its end.
  for (size_t i = 0; i + 1 < pairs.Count(); i += 2) {
    jumps.push_back(context.writer->GetPosition());
    if (isOr)
      context.writer->WriteJumpOr(0);
    else
      context.writer->WriteJumpAnd(0);
    CompileChild(context, pairs, i + 1);
  }
  int32_t end = context.writer->GetPosition();
  for (int32_t at : jumps) context.writer->PatchJump(at, end);
  return 0;
}

bool IsDeclaration(const TResultList* node) {
  return dynamic_cast<const G_FuncDecl*>(node) || dynamic_cast<const G_NativeDecl*>(node);
}

// Finishes a writer into compiled code and fuses it.
std::unique_ptr<TCompiledInfo> FinishCode(TProgWriter& writer) {
  // Fusion rewrites the finished words in place, so the code stored with SetCode, and therefore
  // what class files hold, is the fused form.
  auto code = writer.Finish();
  FuseInstructions(std::span<uint32_t>(code->Code(), code->SizeInBytes() / 4));
  return code;
}

}  // namespace

// ---------------------------------------------------------------- class ----

int32_t G_Program::Compile(TContext& context) {
  // Pass 1 declares every method so that its slot exists. Pass 2 compiles the methods' code, so a
  // call can name a method declared further down. Statements outside declarations become the class
  // body.
  TRTTI* cls = context.cls;
  context.function = nullptr;
  context.pass = 1;
  CompileChild(context, *this, 0);  // extends
  if (context.resolved) {
    auto* super = dynamic_cast<TRTTI*>(context.resolved);
    if (!super) {
      context.Fail(context.resourceName + "(" + context.resolved->KindName() + ")" + Translate(" is not a Class."));
    }
    cls->superclass = super;
    // The superclass stays recorded but the class stays uncompiled; nothing more is compiled until
    // the superclass is.
    if (!super->compiled) return 0;  // compiled again once the superclass is
    cls->InheritMethods();
  }
  // Declarations are compiled in both passes, the statements into the body.
  const TResultList& items = GroupAt(*this, 1);
  std::vector<size_t> declarations, statements;
  // Tokens among the items are skipped; every other item that is not a declaration is a body
  // statement, kept in source order.
  for (size_t i = 0; i < items.Count(); ++i) {
    if (IsDeclaration(items[i].node))
      declarations.push_back(i);
    else if (!items.IsToken(i))
      statements.push_back(i);
  }
  for (size_t i : declarations) CompileChild(context, items, i);

  context.pass = 2;
  // Members are inherited before any code is written, so inherited members hold their slots before
  // the class's own ones, which are declared on first use.
  cls->InheritMembers();
  for (size_t i : declarations) CompileChild(context, items, i);

  TProgWriter body(cls);
  context.writer = &body;
  context.function = nullptr;
  for (size_t i : statements) CompileChild(context, items, i);
  // The body ends by pushing 0 and halting; VerifyCode accepts a block only if it ends in its one
  // Op_Halt.
  body.WritePushFloat(0);
  body.WriteHalt();
  cls->SetBodyCode(FinishCode(body));
  context.writer = nullptr;
  cls->compiled = true;
  return 0;
}

int32_t G_Extends::Compile(TContext& context) {
  // Cleared first, so an empty extends with no usable implicit superclass leaves the class without
  // a superclass.
  context.resolved = nullptr;
  if (Empty()) {
    // Programs run from the command line may leave out "extends Object;".
    if (context.implicitSuperclass && context.implicitSuperclass != context.cls) {
      context.resolved = context.implicitSuperclass;
      context.resourceName = context.implicitSuperclass->name;
    }
    return 0;
  }
  CompileChild(context, *this, 1);
  // Child 1 is the name, which G_ResourceVal resolves into context.resolved.
  if (!context.resolved) context.Fail(context.resourceName + Translate(" is undefined."));
  return 0;
}

int32_t G_FuncDecl::Compile(TContext& context) {
  TRTTI* cls = context.cls;
  // Token 0 is the kind keyword and token 1 the name; in pass 1 the kind picks which method object
  // is made.
  std::string_view kind = TokenText(*this, 0);
  Symbol name = Intern(TokenText(*this, 1));
  if (context.pass == 1) {
    TNormalFunction* method;
    if (kind == "constructor")
      method = new TConstructor(cls, name);
    else if (kind == "destructor")
      method = new TDestructor(cls, name);
    else
      method = new TNormalFunction(cls, name);
    context.function = method;
    // Declared here in pass 1; pass 2 finds the method again by name.
    cls->DeclareMethod(method);
    return 0;
  }
  // Pass 2: the code of the first normal method of that name.
  TNormalFunction* method = cls->FindNormalMethod(name);
  if (!method) return 0;
  context.function = method;
  TProgWriter writer(cls);
  context.writer = &writer;
  // Parameters (child 3) and locals (the declarations in block child 5) are recorded before the
  // statements compile, because G_LValE resolves names to their indexes in these lists.
  for (std::string& parameter : NamesOf(NodeAt(*this, 3))) method->parameterNames.push_back(std::move(parameter));
  const TResultList* block = NodeAt(*this, 5);
  if (block) {
    const TResultList& declarations = GroupAt(*block, 1);
    for (size_t i = 0; i < declarations.Count(); ++i) {
      for (std::string& local : NamesOf(NodeAt(declarations.Node(i), 1))) method->localNames.push_back(std::move(local));
    }
    const TResultList& statements = GroupAt(*block, 2);
    for (size_t i = 0; i < statements.Count(); ++i) CompileChild(context, statements, i);
  }
  // A method that falls off its end returns this, just as a bare return does, and then ends with
  // Op_Halt.
  writer.WritePushThis();
  writer.WriteRet();
  writer.WriteHalt();
  method->SetCode(FinishCode(writer));
  context.writer = nullptr;
  context.function = nullptr;
  return 0;
}

int32_t G_NativeDecl::Compile(TContext& context) {
  // A native declaration is added in pass 1 only and gets no code.
  if (context.pass == 1) context.cls->AddMethod(new TNativeFunction(context.cls, Intern(TokenText(*this, 1))));
  return 0;
}

// ----------------------------------------------------------- statements ----

int32_t G_ExprS::Compile(TContext& context) {
  // A statement's expression is compiled as a value and its result popped, so the stack is level
  // between statements.
  context.wantReference = false;
  MarkStatement(context, TokenOffset(context, *this, 1));
  CompileChild(context, *this, 0);
  context.writer->WritePop();
  return 0;
}

int32_t G_Block::Compile(TContext& context) {
  const TResultList& statements = GroupAt(*this, 1);
  for (size_t i = 0; i < statements.Count(); ++i) CompileChild(context, statements, i);
  return 0;
}

// A loop from its condition on: top: the condition (child
// `conditionChild`), a JumpZero to the end, what `body` writes, a Jump back
// to top; then the exit jump and every break are patched to the end.
template <class Body>
void CompileConditionalLoop(TContext& context, const TResultList& node, size_t conditionChild, BreakScope& loop, Body body) {
  TProgWriter& w = *context.writer;
  int32_t top = w.GetPosition();
  CompileChild(context, node, conditionChild);
  int32_t exitJump = w.GetPosition();
  w.WriteJumpZero(0);
  body();
  // The back jump's offset is relative to the Jump itself: written at 100 with top at 40, it is
  // -60.
  w.WriteJump(top - w.GetPosition());
  int32_t end = w.GetPosition();
  w.PatchJump(exitJump, end);
  loop.PatchAll(end);
}

int32_t G_While::Compile(TContext& context) {
  MarkStatement(context, TokenOffset(context, *this, 0));
  BreakScope loop(context);
  // Child 2 is the condition and child 4 the body.
  CompileConditionalLoop(context, *this, 2, loop, [&] { CompileChild(context, *this, 4); });
  return 0;
}

int32_t G_For::Compile(TContext& context) {
  TProgWriter& w = *context.writer;
  MarkStatement(context, TokenOffset(context, *this, 0));
  BreakScope loop(context);
  // The initializer's value is discarded before the loop starts, and the step's value is discarded
  // on every round.
  CompileChild(context, *this, 2);
  w.WritePop();
  CompileConditionalLoop(context, *this, 4, loop, [&] {
    CompileChild(context, *this, 8);  // the body, then the step
    CompileChild(context, *this, 6);
    w.WritePop();
  });
  return 0;
}

int32_t G_Forin::Compile(TContext& context) {
  TProgWriter& w = *context.writer;
  MarkStatement(context, TokenOffset(context, *this, 0));
  BreakScope loop(context);
  {
    // The loop variable is compiled as a reference so that each round can store into it.
    WantReference target(context, true);
    CompileChild(context, *this, 2);
  }
  CompileChild(context, *this, 4);
  w.WriteInitForIn();
  int32_t top = w.GetPosition();
  // Op_DoForIn heads the loop and doubles as its exit jump, which is patched to the end below.
  w.WriteDoForIn(0);
  CompileChild(context, *this, 6);
  w.WriteJump(top - w.GetPosition());
  int32_t end = w.GetPosition();
  w.PatchJump(top, end);
  loop.PatchAll(end);
  w.WriteClearForIn();  // both the loop's exit and every break pass through it
  return 0;
}

int32_t G_If::Compile(TContext& context) {
  TProgWriter& w = *context.writer;
  MarkStatement(context, TokenOffset(context, *this, 0));
  CompileChild(context, *this, 2);
  // JumpZero skips the then part. The Jump after it skips the else part and is written even when
  // there is no else, in which case it lands just past itself.
  int32_t skipThen = w.GetPosition();
  w.WriteJumpZero(0);
  CompileChild(context, *this, 4);
  int32_t skipElse = w.GetPosition();
  w.WriteJump(0);
  w.PatchJump(skipThen, w.GetPosition());
  const TResultList& elsePart = GroupAt(*this, 5);
  if (!elsePart.Empty()) CompileChild(context, elsePart, 1);
  w.PatchJump(skipElse, w.GetPosition());
  return 0;
}

int32_t G_Break::Compile(TContext& context) {
  if (!context.breakList) return 0;  // outside any loop: nothing
  context.breakList->push_back(context.writer->GetPosition());
  context.writer->WriteJump(0);
  return 0;
}

int32_t G_Return::Compile(TContext& context) {
  // A return statement has a position like any other statement, so that an
  // error in its expression is shown on its own line.
  MarkStatement(context, TokenOffset(context, *this, 0));
  const TResultList& value = GroupAt(*this, 1);
  // A bare return yields this, the same value as falling off the end of a method.
  if (value.Empty())
    context.writer->WritePushThis();
  else
    CompileChild(context, value, 0);
  context.writer->WriteRet();
  return 0;
}

// ---------------------------------------------------------- expressions ----

int32_t G_Expr::Compile(TContext& context) {
  const TResultList& assignment = GroupAt(*this, 0);
  if (!assignment.Empty()) {
    // The target is compiled as a reference and the value after it; the operator token (such as
    // "=" or "+=") then combines the two.
    WantReference target(context, true);
    CompileChild(context, assignment, 0);
  }
  CompileChild(context, *this, 1);
  if (!assignment.Empty()) context.writer->WriteOperator(TokenText(assignment, 1));
  return 0;
}

int32_t G_RVal::Compile(TContext& context) { return CompileShortCircuitChain(context, *this, true); }
int32_t G_OrEx::Compile(TContext& context) { return CompileShortCircuitChain(context, *this, false); }
int32_t G_AndEx::Compile(TContext& context) { return CompileOperatorChain(context, *this); }
int32_t G_CompEx::Compile(TContext& context) { return CompileOperatorChain(context, *this); }
int32_t G_ASEx::Compile(TContext& context) { return CompileOperatorChain(context, *this); }

int32_t G_IsEx::Compile(TContext& context) {
  CompileChild(context, *this, 0);
  const TResultList& isPart = GroupAt(*this, 1);
  if (isPart.Empty()) return 0;
  // The operand after "is" is compiled as a resource name, not a value, and must resolve to a
  // class at compile time.
  CompileChild(context, isPart, 1);
  auto* cls = dynamic_cast<TRTTI*>(context.resolved);
  if (!cls) context.Fail(Translate("\" \"\"is\"\" Operator must be followed by Class.\""));
  context.writer->WriteIs(cls);
  return 0;
}

int32_t G_MDEx::Compile(TContext& context) {
  // The operand is compiled first; then "-" becomes a negation and any other prefix a logical not.
  CompileChild(context, *this, 1);
  const TResultList& prefix = GroupAt(*this, 0);
  if (!prefix.Empty()) {
    if (TokenText(prefix, 0) == "-")
      context.writer->WriteNeg();
    else
      context.writer->WriteNot();
  }
  return 0;
}

int32_t G_IncEx::Compile(TContext& context) {
  const TResultList& postfix = GroupAt(*this, 1);
  if (postfix.Empty()) return CompileChild(context, *this, 0);
  // x++ compiles as x += 1 and x-- as x -= 1, both on a reference to x.
  WantReference target(context, true);
  CompileChild(context, *this, 0);
  context.writer->WritePushInt(1);
  context.writer->WriteOperator(TokenText(postfix, 0) == "++" ? "+=" : "-=");
  return 0;
}

int32_t G_Par::Compile(TContext& context) { return CompileChild(context, *this, 1); }

int32_t G_Const::Compile(TContext& context) {
  std::string_view text = TokenText(*this, 0);
  TProgWriter& w = *context.writer;
  if (text == "null") {
    // An empty name marks a plain constant: Relink leaves it alone and VerifyCode requires a plain
    // tag.
    w.WritePush(TValue{}, "");
  } else if (!text.empty() && text[0] == '"') {
    w.WritePushString(DecodeString(text));
  } else if (text.find('.') != std::string_view::npos) {
    // Decimal with "." whatever the locale.
    w.WritePushFloat(std::strtof(std::string(text).c_str(), nullptr));
  } else {
    int32_t value = 0;
    // from_chars rejects out-of-range text, so "2147483648" fails here instead of wrapping;
    // trailing characters fail too.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
      context.Fail("'" + std::string(text) + "' is not a valid integer value");
    w.WritePushInt(value);
  }
  return 0;
}

int32_t G_NewObj::Compile(TContext& context) {
  context.writer->WritePushFloat(0);  // the slot the new object takes
  // The arguments (child 3) are compiled before the class name (child 1); the count is the
  // argument list's result.
  int32_t count = CompileChild(context, *this, 3);
  CompileChild(context, *this, 1);
  if (!context.resolved) context.Fail(context.resourceName + Translate(" is not defined."));
  auto* cls = dynamic_cast<TRTTI*>(context.resolved);
  if (!cls)
    context.Fail(context.resourceName + "(" + context.resolved->KindName() + ")" + Translate(" is not a Class."));
  context.writer->WriteConstructor(cls, count);
  return 0;
}

int32_t G_ResourceVal::Compile(TContext& context) {
  // The name is the token texts joined with nothing between them. resolved is null when there is
  // no root or the name is unknown.
  std::string name(TokenText(*this, 0));
  if (Count() > 1) {
    const TResultList& rest = GroupAt(*this, 1);
    for (size_t i = 0; i < rest.Count(); ++i) name += TokenText(rest, i);
  }
  context.resourceName = name;
  context.resolved = context.root ? context.root->Lookup(name) : nullptr;
  return 0;
}

int32_t G_ArgList::Compile(TContext& context) {
  if (Empty()) return 0;
  // The rest alternates "," and an argument, so for f(a, b, c) the count is 3.
  int32_t count = 1;
  CompileChild(context, *this, 0);
  if (Count() > 1) {
    const TResultList& rest = GroupAt(*this, 1);
    for (size_t i = 1; i < rest.Count(); i += 2, ++count) CompileChild(context, rest, i);
  }
  return count;
}

// ------------------------------------------------------------- targets ----

int32_t G_LVal::Compile(TContext& context) {
  // Only the last element of a chain gets the caller's want-reference flag; the elements before it
  // yield values. In a.b.c = 1, a and b are dereferenced and c is left as a reference.
  bool wanted = context.wantReference;
  context.chainState = kChainStart;
  std::vector<TResList*> elements{NodeAt(*this, 0)};
  if (Count() > 1) {
    const TResultList& rest = GroupAt(*this, 1);
    for (size_t i = 1; i < rest.Count(); i += 2) elements.push_back(NodeAt(rest, i));
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    context.wantReference = wanted && i + 1 == elements.size();
    if (elements[i]) elements[i]->Compile(context);
  }
  context.wantReference = wanted;
  return 0;
}

int32_t G_LValE::Compile(TContext& context) {
  TProgWriter& w = *context.writer;
  TRTTI* cls = context.cls;
  std::string name(TokenText(*this, 0));
  const TResultList& call = GroupAt(*this, 1);
  // chainState holds what the previous element left: nothing yet, this, super, or a value on the
  // stack.
  uint8_t state = context.chainState;

  if (!call.Empty()) {
    // A call yields a value, so it cannot end an assignment target.
    if (context.wantReference) context.Fail(Translate("Left side of assertion cannot be a method invocation."));
    // The arguments are values, whatever the chain wants.
    auto arguments = [&] {
      WantReference values(context, false);
      int32_t count = CompileChild(context, call, 1);
      w.MarkPoint(context.statementOffset);  // the call belongs to its statement
      return count;
    };
    // super(...) at the start of a chain calls the superclass's constructor on this.
    if (state == kChainStart && name == "super") {
      TFunction* constructor = cls->superclass ? cls->superclass->Constructor() : nullptr;
      if (!constructor) context.Fail(Translate("Method super.") + "constructor" + Translate(" is undefined."));
      w.WritePushThis();
      int32_t count = arguments();
      w.WriteSuperCall(constructor, count, "constructor");
    } else if (state == kChainStart || state == kChainAfterThis) {
      int32_t slot = cls->MethodSlot(Intern(name));
      TFunction* method = cls->MethodAt(slot);
      if (!method) context.Fail(Translate("Method") + name + Translate(" is undefined."));
      // At the start of a chain, this is pushed here; after "this." it is already on the stack.
      if (state == kChainStart) w.WritePushThis();
      int32_t count = arguments();
      // Static calls go by slot, while native methods are called by handle through Op_NativeCall.
      if (method->IsNative())
        w.WriteNativeCall(method, count, name);
      else
        w.WriteSCall(slot, count, name);
    } else if (state == kChainAfterSuper) {
      TFunction* method = cls->superclass ? cls->superclass->FindMethod(Intern(name)) : nullptr;
      if (!method) context.Fail(Translate("Method super.") + name + Translate(" is undefined."));
      if (method->IsNative()) context.Fail(Translate("Method super.") + name + Translate(" is native method. Cannot invoke."));
      w.WritePushThis();
      int32_t count = arguments();
      w.WriteSuperCall(method, count, name);
    } else {
      // A call on any other value is resolved by name when the code runs.
      int32_t count = arguments();
      w.WriteDCall(name, count);
    }
    context.chainState = kChainValue;
    return 0;
  }

  TResource* global = nullptr;
  switch (state) {
    case kChainStart: {
      if (name == "super") {
        context.chainState = kChainAfterSuper;
        return 0;
      }
      // Resolution order: local, parameter, global value, "this", and then a member of this class,
      // which MemberSlot declares on first use.
      int32_t local = context.function ? IndexOfName(context.function->localNames, name) : -1;
      int32_t parameter = context.function ? IndexOfName(context.function->parameterNames, name) : -1;
      // The global table is consulted only when the name is neither a local nor a parameter.
      TResource* found = local < 0 && parameter < 0 && context.root ? context.root->Lookup(name) : nullptr;
      if (local >= 0) {
        w.WriteLocalValPtr(local);
        state = kChainValue;
      } else if (parameter >= 0) {
        w.WriteArgValPtr(parameter);
        state = kChainValue;
      } else if (found && found->Kind() == NativeKind::Global) {
        global = found;
        state = kChainResolved;
      } else if (name == "this") {
        w.WritePushThis();
        state = kChainAfterThis;
      } else {
        w.WritePushThis();
        w.WriteSMemberValPtr(cls->MemberSlot(name), name);
        state = kChainValue;
      }
      break;
    }
    case kChainAfterThis:
      w.WriteSMemberValPtr(cls->MemberSlot(name), name);
      state = kChainValue;
      break;
    case kChainAfterSuper:
      context.Fail("super." + name + Translate("\": \"\"super\"\" must be followed by Method invocation.\""));
    default:  // a value is on the stack: a member of whatever object it is
      // x.this writes nothing and leaves the value as it is.
      if (name != "this") w.WriteDMemberValPtr(name);
      state = kChainValue;
      break;
  }
  if (state == kChainResolved) {
    // The global's value cell is pushed as a reference together with its name, so the link record
    // lets Relink point it at the cell of a later run.
    w.WritePush(TValue::Make(vtRef, PointerToRef(global->ValueRef())), name);
    state = kChainValue;
  }
  // Values are read through their reference unless this element ends an assignment target; after a
  // bare "this", nothing is dereferenced.
  if (!context.wantReference && state == kChainValue) w.WriteDeref();
  context.chainState = state;
  return 0;
}

}  // namespace vorda::compiler
