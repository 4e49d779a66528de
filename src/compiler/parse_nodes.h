// The node classes of the script language's parse tree. The parser makes
// each grammar rule's nodes of the class chosen for the rule's name; each
// class compiles its own construct (the code generator fills in Compile).
// Nodes keep their tokens, whose texts and source offsets code generation
// reads, and their child nodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "compiler/result_list.h"

namespace vorda::compiler {

// The state of one class's compilation, defined by the code generator.
class TContext;

// The base of the language's node classes: a result node that can compile
// itself (writing its code through the context's program writer). Its own
// Compile does nothing; comments are nodes of this class. The answer means
// something only for an argument list: the number of arguments pushed.
class TResList : public TResultList {
 public:
  virtual int32_t Compile(TContext& context);
  std::unique_ptr<TResultList> NewOfSameClass() const override { return std::make_unique<TResList>(); }
  std::string_view ClassName() const override { return "TResList"; }
};

// Gives a node class its factory and its name.
template <class Node, class Base = TResList>
class TNodeClass : public Base {
 public:
  std::unique_ptr<TResultList> NewOfSameClass() const override { return std::make_unique<Node>(); }
  std::string_view ClassName() const override { return Node::kClassName; }
};

class G_Program final : public TNodeClass<G_Program> {
 public:
  static constexpr std::string_view kClassName = "G_Program";
  int32_t Compile(TContext& context) override;
};
class G_Extends final : public TNodeClass<G_Extends> {
 public:
  static constexpr std::string_view kClassName = "G_Extends";
  int32_t Compile(TContext& context) override;
};
class G_Sentence final : public TNodeClass<G_Sentence> {
 public:
  static constexpr std::string_view kClassName = "G_Sentence";
};
class G_ExprS final : public TNodeClass<G_ExprS> {
 public:
  static constexpr std::string_view kClassName = "G_ExprS";
  int32_t Compile(TContext& context) override;
};
class G_Expr final : public TNodeClass<G_Expr> {
 public:
  static constexpr std::string_view kClassName = "G_Expr";
  int32_t Compile(TContext& context) override;
};
class G_RVal final : public TNodeClass<G_RVal> {
 public:
  static constexpr std::string_view kClassName = "G_RVal";
  int32_t Compile(TContext& context) override;
};
class G_OrEx final : public TNodeClass<G_OrEx> {
 public:
  static constexpr std::string_view kClassName = "G_OrEx";
  int32_t Compile(TContext& context) override;
};
class G_AndEx final : public TNodeClass<G_AndEx> {
 public:
  static constexpr std::string_view kClassName = "G_AndEx";
  int32_t Compile(TContext& context) override;
};
class G_CompEx final : public TNodeClass<G_CompEx> {
 public:
  static constexpr std::string_view kClassName = "G_CompEx";
  int32_t Compile(TContext& context) override;
};
class G_IsEx final : public TNodeClass<G_IsEx> {
 public:
  static constexpr std::string_view kClassName = "G_IsEx";
  int32_t Compile(TContext& context) override;
};
class G_ASEx final : public TNodeClass<G_ASEx> {
 public:
  static constexpr std::string_view kClassName = "G_ASEx";
  int32_t Compile(TContext& context) override;
};
class G_IncEx final : public TNodeClass<G_IncEx> {
 public:
  static constexpr std::string_view kClassName = "G_IncEx";
  int32_t Compile(TContext& context) override;
};
class G_MDEx final : public TNodeClass<G_MDEx> {
 public:
  static constexpr std::string_view kClassName = "G_MDEx";
  int32_t Compile(TContext& context) override;
};
class G_Una final : public TNodeClass<G_Una> {
 public:
  static constexpr std::string_view kClassName = "G_Una";
};
class G_Par final : public TNodeClass<G_Par> {
 public:
  static constexpr std::string_view kClassName = "G_Par";
  int32_t Compile(TContext& context) override;
};
class G_Const final : public TNodeClass<G_Const> {
 public:
  static constexpr std::string_view kClassName = "G_Const";
  int32_t Compile(TContext& context) override;
};
class G_This final : public TNodeClass<G_This> {
 public:
  static constexpr std::string_view kClassName = "G_This";
};
class G_NewObj final : public TNodeClass<G_NewObj> {
 public:
  static constexpr std::string_view kClassName = "G_NewObj";
  int32_t Compile(TContext& context) override;
};
class G_ResourceVal final : public TNodeClass<G_ResourceVal> {
 public:
  static constexpr std::string_view kClassName = "G_ResourceVal";
  int32_t Compile(TContext& context) override;
};
class G_LVal final : public TNodeClass<G_LVal> {
 public:
  static constexpr std::string_view kClassName = "G_LVal";
  int32_t Compile(TContext& context) override;
};
class G_LValE final : public TNodeClass<G_LValE> {
 public:
  static constexpr std::string_view kClassName = "G_LValE";
  int32_t Compile(TContext& context) override;
};
class G_ArgList final : public TNodeClass<G_ArgList> {
 public:
  static constexpr std::string_view kClassName = "G_ArgList";
  int32_t Compile(TContext& context) override;
};
class G_Block final : public TNodeClass<G_Block> {
 public:
  static constexpr std::string_view kClassName = "G_Block";
  int32_t Compile(TContext& context) override;
};
class G_While final : public TNodeClass<G_While> {
 public:
  static constexpr std::string_view kClassName = "G_While";
  int32_t Compile(TContext& context) override;
};
class G_For final : public TNodeClass<G_For> {
 public:
  static constexpr std::string_view kClassName = "G_For";
  int32_t Compile(TContext& context) override;
};
class G_Forin final : public TNodeClass<G_Forin> {
 public:
  static constexpr std::string_view kClassName = "G_Forin";
  int32_t Compile(TContext& context) override;
};
class G_If final : public TNodeClass<G_If> {
 public:
  static constexpr std::string_view kClassName = "G_If";
  int32_t Compile(TContext& context) override;
};
class G_Break final : public TNodeClass<G_Break> {
 public:
  static constexpr std::string_view kClassName = "G_Break";
  int32_t Compile(TContext& context) override;
};
class G_Return final : public TNodeClass<G_Return> {
 public:
  static constexpr std::string_view kClassName = "G_Return";
  int32_t Compile(TContext& context) override;
};
class G_FuncDecl final : public TNodeClass<G_FuncDecl> {
 public:
  static constexpr std::string_view kClassName = "G_FuncDecl";
  int32_t Compile(TContext& context) override;
};
class G_NativeDecl final : public TNodeClass<G_NativeDecl> {
 public:
  static constexpr std::string_view kClassName = "G_NativeDecl";
  int32_t Compile(TContext& context) override;
};
class G_VArgList final : public TNodeClass<G_VArgList> {
 public:
  static constexpr std::string_view kClassName = "G_VArgList";
};
class G_VarBlock final : public TNodeClass<G_VarBlock> {
 public:
  static constexpr std::string_view kClassName = "G_VarBlock";
};
class G_VarDecl final : public TNodeClass<G_VarDecl> {
 public:
  static constexpr std::string_view kClassName = "G_VarDecl";
};

// Nodes of every other grammar name: the root label, token nodes and the
// anonymous groups. Parents never compile a group node; if one did, it would
// show "Error!? Usrsub".
class G_Err final : public TNodeClass<G_Err> {
 public:
  static constexpr std::string_view kClassName = "G_Err";
  int32_t Compile(TContext& context) override;
};

}  // namespace vorda::compiler
