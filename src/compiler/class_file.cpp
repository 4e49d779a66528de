/*
 * Turns a compiled class into class-file bytes and back. Writer lays out little-endian 32-bit
 * integers and counted strings. WriteClassFile fills one with the superclass name, own members,
 * own methods and body code, then appends the source hash, CompilerHash and a zero checksum, which
 * SealClassFile then sets. ReadClassFile checks the trailer first, then the format, build and
 * source key, and rebuilds the class through a Reader that raises on any malformed item. Each code
 * block passes VerifyCode before Relink rewrites its name-bound words for the current run.
 */
#include "compiler/class_file.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/bytecode/compiled_info.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/classes/class_record.h"
#include "runtime/resource.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"

namespace vorda::compiler {
namespace {

using tools::Translate;

// Compared with the first word of the items; a mismatch makes ReadClassFile return NotUsable
// rather than raise.
constexpr uint32_t kFormat = 12700;
// Raised whenever the compiler writes different code for the same source
// (the instruction set itself is hashed in as well).
constexpr uint32_t kCompilerRevision = 1;
// Source hash, compiler hash and checksum, 8 bytes each.
constexpr size_t kTrailerBytes = 24;

// Every malformed-file path ends here, so all such failures raise the same error naming the class.
[[noreturn]] void RaiseBroken(const TRTTI& cls) {
  RaiseRuntimeError(Translate("Class File") + cls.Name() + Translate(" is broken"));
}

// Each byte is XORed in and the hash is then multiplied by the FNV prime. Passing an earlier
// result as `hash` continues the same stream, which is how CompilerHash folds in one opcode entry
// after another.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 14695981039346656037ull) {
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// The instruction set (names and lengths) and the revision: a class file
// written by a program with other instructions is not used.
uint64_t CompilerHash() {
  // Computed once, on first use: the revision, then each opcode entry as "name:words;" in table
  // order. Renaming, resizing, adding or reordering an instruction therefore changes the hash, and
  // every older class file reads as NotUsable.
  static const uint64_t hash = [] {
    uint64_t h = Fnv1a(std::to_string(kCompilerRevision));
    for (const OpcodeInfo& info : kOpcodeInfo) h = Fnv1a(std::string(info.name) + ":" + std::to_string(info.words) + ";", h);
    return h;
  }();
  return hash;
}

// ------------------------------------------------------------ writing ----

class Writer {
 public:
  void Int(uint32_t value) {
    // Low byte first: 0x01020304 is appended as the bytes 04 03 02 01, the order Reader::Int puts
    // back together.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(value >> shift));
  }
  void Long(uint64_t value) {
    // Low half first, so a Long reads back as two Ints, the first holding the low 32 bits.
    Int(static_cast<uint32_t>(value));
    Int(static_cast<uint32_t>(value >> 32));
  }
  // A count (its length plus one), the bytes and a NUL.
  void String(std::string_view text) {
    // For "abc" this writes the count 4, then a, b, c and a NUL: 8 bytes in all. An empty string
    // still takes 5 bytes, the minimum that the reader's item counts are bounded by.
    Int(static_cast<uint32_t>(text.size() + 1));
    bytes_.append(text);
    bytes_.push_back('\0');
  }
  void Strings(const std::vector<std::string>& texts) {
    Int(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) String(text);
  }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// The layout, which ReadCompiledInfo reads back item for item: the link records (opcode, name,
// offset count, offsets), the position records (text, offset), then the code size in bytes
// followed by the code words.
void WriteCompiledInfo(Writer& out, const TCompiledInfo& info) {
  const TSymInfoList& symbols = info.Symbols();
  out.Int(static_cast<uint32_t>(symbols.Elements().size()));
  for (const TCInfoElem& element : symbols.Elements()) {
    out.Int(static_cast<uint32_t>(element.opcode));
    out.String(element.name);
    out.Int(static_cast<uint32_t>(element.offsets.size()));
    for (int32_t offset : element.offsets) out.Int(static_cast<uint32_t>(offset));
  }
  out.Int(static_cast<uint32_t>(symbols.positions.size()));
  for (const auto& [text, offset] : symbols.positions) {
    out.String(text);
    out.Int(static_cast<uint32_t>(offset));
  }
  // The size is written in bytes and read back as size / 4 words; ReadCompiledInfo rejects a size
  // that is not a multiple of 4.
  const size_t words = info.SizeInBytes() / 4;
  out.Int(static_cast<uint32_t>(info.SizeInBytes()));
  for (size_t i = 0; i < words; ++i) out.Int(info.Code()[i]);
}

// ------------------------------------------------------------ reading ----

// Reads the items of a class file; any read past the end, impossible count
// or malformed string raises "Class File<name> is broken".
class Reader {
 public:
  // Keeps a view of the bytes, so `bytes` must outlive the reader; `cls` only supplies the name
  // for the error.
  Reader(std::string_view bytes, const TRTTI& cls) : bytes_(bytes), cls_(cls) {}

  [[noreturn]] void Broken() const { RaiseBroken(cls_); }
  uint32_t Int() {
    // at_ never passes the end, so the subtraction cannot wrap; fewer than 4 bytes left means the
    // file is cut short.
    if (bytes_.size() - at_ < 4) Broken();
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return value;
  }
  std::string String() {
    uint32_t count = Int();
    // The count includes the NUL, so 0 is impossible. The count must also fit in what is left, and
    // its last byte must be the NUL.
    if (count == 0 || count > bytes_.size() - at_ || bytes_[at_ + count - 1] != '\0') Broken();
    std::string text(bytes_.substr(at_, count - 1));
    at_ += count;
    return text;
  }
  std::vector<std::string> Strings() {
    // Each string takes at least 5 bytes (its count and its NUL). A count larger than the
    // remaining bytes divided by 5 is therefore rejected before the vector is sized.
    std::vector<std::string> texts(Count(5));
    for (std::string& text : texts) text = String();
    return texts;
  }
  // A count of items that take at least `minimumBytes` each: more than the
  // rest of the file can hold means the file is broken.
  uint32_t Count(size_t minimumBytes) {
    uint32_t count = Int();
    // Dividing instead of multiplying keeps a huge count from overflowing: with 20 bytes left and
    // minimumBytes 5, at most 4 items are allowed.
    if (count > (bytes_.size() - at_) / minimumBytes) Broken();
    return count;
  }
  size_t Remaining() const { return bytes_.size() - at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  const TRTTI& cls_;
};

// Reverses WriteCompiledInfo. Each count is bounded by a minimum item size before its loop runs.
// The code needs a nonzero size that is a multiple of 4 and fits in the remaining bytes, and its
// last word must be Op_Halt. The instruction-by-instruction check is left to VerifyCode.
std::unique_ptr<TCompiledInfo> ReadCompiledInfo(Reader& in, TRTTI& cls) {
  TSymInfoList symbols;
  for (uint32_t i = 0, links = in.Count(12); i < links; ++i) {
    auto opcode = static_cast<int32_t>(in.Int());
    std::string name = in.String();
    for (uint32_t j = 0, offsets = in.Count(4); j < offsets; ++j)
      symbols.AddLink(opcode, name, static_cast<int32_t>(in.Int()));
  }
  // A position record is a string of at least 5 bytes plus a 4-byte offset, hence 9.
  for (uint32_t i = 0, positions = in.Count(9); i < positions; ++i) {
    std::string text = in.String();
    symbols.positions.emplace_back(std::move(text), static_cast<int32_t>(in.Int()));
  }
  uint32_t size = in.Int();
  // Checked before the vector is made, so words.back() below always has an element.
  if (size == 0 || size % 4 != 0 || size > in.Remaining()) in.Broken();
  std::vector<uint32_t> words(size / 4);
  for (uint32_t& word : words) word = in.Int();
  if (words.back() != Op_Halt) in.Broken();
  auto info = std::make_unique<TCompiledInfo>(words, &cls);
  info->Symbols() = std::move(symbols);
  return info;
}

// Checks code read from a file before it is relinked or run: every
// instruction is known and fits, the code ends with its only reachable
// Op_Halt, jumps land on instructions, locals are in range, constants are
// plain values, and the instructions that refer to something by name are
// exactly the ones the link records name.
void VerifyCode(const TCompiledInfo& info, int32_t localCount, const Reader& in) {
  const uint32_t* code = info.Code();
  const size_t words = info.SizeInBytes() / 4;
  struct Link {
    int32_t opcode;
    bool named;
  };
  // Maps a word index to the link record that names it. emplace fails on a second record at the
  // same word, so each patched word has a single record.
  std::unordered_map<size_t, Link> linkAt;
  for (const TCInfoElem& element : info.Symbols().Elements()) {
    for (int32_t offset : element.offsets) {
      // Offsets are byte offsets of instruction starts; negative, unaligned or past-the-end ones
      // are rejected before they can index the code.
      if (offset < 0 || offset % 4 != 0 || static_cast<size_t>(offset) / 4 >= words) in.Broken();
      if (!linkAt.emplace(static_cast<size_t>(offset) / 4, Link{element.opcode, !element.name.empty()}).second)
        in.Broken();
    }
  }
  // A position offset may equal the code's byte size (just past the last word) but may not exceed
  // it.
  for (const auto& [text, offset] : info.Symbols().positions)
    if (offset < 0 || static_cast<size_t>(offset) > words * 4) in.Broken();

  size_t linksUsed = 0;
  // The link of the instruction (or its part) at word `at`: it must exist
  // and be of the opcode.
  auto useLink = [&](size_t at, int32_t opcode) -> const Link& {
    auto found = linkAt.find(at);
    if (found == linkAt.end() || found->second.opcode != opcode) in.Broken();
    ++linksUsed;
    return found->second;
  };

  // starts marks each word where a decoded instruction begins. Jump targets are checked only after
  // the walk, because a forward jump lands on an instruction not yet decoded.
  std::vector<bool> starts(words, false);
  std::vector<size_t> jumpTargets;
  size_t pc = 0;
  while (pc < words) {
    uint32_t opcode = code[pc];
    if (opcode >= kOpcodeCount || opcode == Op_Point) in.Broken();
    // Makes sure a word follows Op_PushString before its length is taken from InstructionWords.
    if (opcode == Op_PushString && pc + 1 >= words) in.Broken();
    size_t length = InstructionWords(&code[pc]);
    // A zero length would never advance pc and an overlong one would run past the code, so either
    // one ends the check.
    if (length == 0 || length > words - pc) in.Broken();
    starts[pc] = true;
    switch (opcode) {
      case Op_Halt:
        // Op_Halt is accepted only as the last word; together with the break below, this makes it
        // the only reachable Halt.
        if (pc + 1 != words) in.Broken();
        break;
      case Op_Jump:
      case Op_JumpZero:
      case Op_Jump_And:
      case Op_Jump_Or:
      case Op_DoForIn: {
        // Jump operands are byte offsets from the jump's own start: a jump at word 10 with operand
        // -24 targets byte 16, which is word 4.
        int64_t target = static_cast<int64_t>(pc) * 4 + static_cast<int32_t>(code[pc + 1]);
        if (target < 0 || target % 4 != 0 || static_cast<size_t>(target / 4) >= words) in.Broken();
        jumpTargets.push_back(static_cast<size_t>(target / 4));
        break;
      }
      case Op_LocalValPtr:
      case Op_LocalValPtr_Deref:
        // Locals index the method's local names. The class body passes localCount 0, so any local
        // access in the body is rejected.
        if (code[pc + 1] >= static_cast<uint32_t>(localCount)) in.Broken();
        break;
      case Op_Push:
      case Op_Push_Deref: {
        uint32_t tag = code[pc + 1];
        const Link& link = useLink(pc, Op_Push);
        bool plain = tag == vtNull || tag == vtInt || tag == vtFloat || tag == vtError || tag == vtUnassigned;
        // A named Op_Push link is later patched to a value-cell reference, so its stored tag must
        // be vtRef. An unnamed one is a constant and must carry one of the plain tags.
        if (link.named ? tag != vtRef : !plain) in.Broken();
        break;
      }
      case Op_SMemberValPtr:
        useLink(pc, Op_SMemberValPtr);
        break;
      case Op_PushThis_SMemberValPtr:
      case Op_PushThis_SMemberValPtr_Deref:
        // The fused form keeps Op_SMemberValPtr in its second word, and the link record points at
        // that word.
        if (code[pc + 1] != Op_SMemberValPtr) in.Broken();
        useLink(pc + 1, Op_SMemberValPtr);
        break;
      case Op_DMemberValPtr:
      case Op_DMemberValPtr_Deref:
        useLink(pc, Op_DMemberValPtr);
        break;
      case Op_DCall:
      case Op_SCall:
      case Op_SuperCall:
      case Op_NativeCall:
      case Op_Constructor:
      case Op_Is:
        // Each of these opcodes has its own link record at the instruction's first word.
        useLink(pc, static_cast<int32_t>(opcode));
        break;
      default:
        break;
    }
    if (opcode == Op_Halt) break;
    pc += length;
  }
  // After the break, pc sits on the Halt. If the walk instead ran off the end, pc + 1 != words
  // holds, and the code is rejected before code[pc] is read.
  if (pc + 1 != words || code[pc] != Op_Halt) in.Broken();
  for (size_t target : jumpTargets)
    if (!starts[target]) in.Broken();
  // A record that names no instruction would patch some other word.
  if (linksUsed != linkAt.size()) in.Broken();
}

// Maps a stored KindName to a new method object; an unknown kind yields nullptr, which
// ReadClassFile treats as a broken file.
TNormalFunction* NewMethodOfKind(std::string_view kind, TRTTI& cls, Symbol name) {
  if (kind == "TNormalFunction") return new TNormalFunction(&cls, name);
  if (kind == "TConstructor") return new TConstructor(&cls, name);
  if (kind == "TDestructor") return new TDestructor(&cls, name);
  return nullptr;
}

// The words of an instruction a link record may name (from the opcode
// table); 0 for an opcode no record names.
size_t LinkedInstructionWords(int32_t opcode) {
  // Relink uses this length to make sure every word it patches lies inside the code.
  switch (opcode) {
    case Op_Push:
    case Op_SMemberValPtr:
    case Op_DMemberValPtr:
    case Op_DCall:
    case Op_SCall:
    case Op_SuperCall:
    case Op_NativeCall:
    case Op_Constructor:
    case Op_Is:
      return FixedInstructionWords(static_cast<uint32_t>(opcode));
    default:
      return 0;
  }
}

// Null when there is no root resource or when the name does not resolve to a class.
TRTTI* ClassNamed(const std::string& name) {
  TResource* root = RootResource();
  return root ? dynamic_cast<TRTTI*>(root->Lookup(name)) : nullptr;
}

}  // namespace

uint64_t HashSourceText(std::string_view text) { return Fnv1a(text); }

std::string ClassFileName(std::string_view relativeSourcePath) {
  std::string path(relativeSourcePath);
  // Each ".." becomes "@" before the filter, so parent steps survive it: "../lib/Foo.txt" becomes
  // "@/lib/Foo.txt", and keeping only "@", "_", letters and digits gives "c127_@libFootxt".
  for (size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at + 1)) path.replace(at, 2, "@");
  std::string name = "c127_";
  for (char c : path) {
    bool keep = c == '@' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep) name.push_back(c);
  }
  return name;
}

void SealClassFile(std::string& contents) {
  // Shorter contents have no room for a checksum and are left unchanged.
  if (contents.size() < 8) return;
  // The checksum covers every byte before its own 8, including the source and compiler hashes, and
  // is stored low byte first in the last 8 bytes.
  uint64_t checksum = Fnv1a(std::string_view(contents).substr(0, contents.size() - 8));
  for (int i = 0; i < 8; ++i) contents[contents.size() - 8 + i] = static_cast<char>(checksum >> (8 * i));
}

std::string WriteClassFile(const TRTTI& cls, const ClassFileKey& key) {
  Writer out;
  out.Int(kFormat);
  out.Int(key.sourceAge);
  out.String(cls.superclass ? FullName(cls.superclass) : "");

  std::vector<std::string> members;
  for (int32_t i = 0; i < cls.Members().NameCount(); ++i) {
    const std::string& name = cls.Members().NameAt(i);
    // Only members the superclass lacks are stored. The reader inherits the superclass's members
    // first, then takes a slot for each stored name in this order.
    if (!cls.superclass || !cls.superclass->MemberExists(name)) members.push_back(name);
  }
  out.Strings(members);

  std::vector<const TFunction*> own;
  for (const TFunction* method : cls.Methods())
    if (method->Owner() == &cls) own.push_back(method);
  out.Int(static_cast<uint32_t>(own.size()));
  for (const TFunction* method : own) {
    out.String(method->KindName());
    out.String(method->NameText());
    // A native method stores only its kind and name, and ReadClassFile reads nothing more for a
    // TNativeFunction.
    if (method->IsNative()) continue;
    const auto* normal = static_cast<const TNormalFunction*>(method);
    out.Strings(normal->parameterNames);
    out.Strings(normal->localNames);
    WriteCompiledInfo(out, *normal->Code());
  }
  WriteCompiledInfo(out, *cls.BodyCode());

  out.Long(key.sourceHash);
  out.Long(CompilerHash());
  // Reserves the last 8 bytes so SealClassFile can overwrite them with the checksum of everything
  // before them.
  out.Long(0);  // the checksum, set below
  SealClassFile(out.Bytes());
  return std::move(out.Bytes());
}

ClassFileUse ReadClassFile(TRTTI& cls, std::string_view contents, const ClassFileKey& key) {
  Reader whole(contents, cls);
  // Requires room for the 24-byte trailer plus at least the format and age words in front of it.
  if (contents.size() < 8 + kTrailerBytes) whole.Broken();
  std::string_view items = contents.substr(0, contents.size() - kTrailerBytes);
  Reader trailer(contents.substr(items.size()), cls);
  uint64_t sourceHash = trailer.Int() | static_cast<uint64_t>(trailer.Int()) << 32;
  uint64_t compilerHash = trailer.Int() | static_cast<uint64_t>(trailer.Int()) << 32;
  uint64_t checksum = trailer.Int() | static_cast<uint64_t>(trailer.Int()) << 32;
  // The checksum is tested before any item is read, so damaged bytes raise an error instead of
  // being parsed.
  if (checksum != Fnv1a(contents.substr(0, contents.size() - 8))) whole.Broken();

  Reader in(items, cls);
  // A different format or build, and then a different source age or hash, give NotUsable: the file
  // is intact but does not fit this run, so the class is compiled from source instead.
  if (in.Int() != kFormat || compilerHash != CompilerHash()) return ClassFileUse::NotUsable;
  if (in.Int() != key.sourceAge || sourceHash != key.sourceHash) return ClassFileUse::NotUsable;

  std::string superName = in.String();
  if (!superName.empty()) {
    TResource* found = RootResource() ? RootResource()->Lookup(superName) : nullptr;
    if (!found) {
      RaiseRuntimeError(Translate("SuperClass") + superName + Translate(tools::Native("はありません。")));
    }
    auto* super = dynamic_cast<TRTTI*>(found);
    // A name that resolves to something other than a class, or to this class itself, marks the
    // file as broken.
    if (!super || super == &cls) in.Broken();
    // Members and methods can only be inherited from a compiled superclass, so this file is
    // reported NotUsable for now.
    if (!super->compiled) return ClassFileUse::NotUsable;
    cls.superclass = super;
    cls.InheritMethods();
    cls.InheritMembers();
  }
  for (const std::string& member : in.Strings()) cls.MemberSlot(member);

  // A method record holds at least two strings of 5 bytes each, hence 10.
  for (uint32_t i = 0, count = in.Count(10); i < count; ++i) {
    std::string kind = in.String();
    Symbol name = Intern(in.String());
    if (kind == "TNativeFunction") {
      // As the compiler does: a native declaration always takes a slot of
      // its own, even beside a method of the same name.
      cls.AddMethod(new TNativeFunction(&cls, name));
      continue;
    }
    TNormalFunction* method = NewMethodOfKind(kind, cls, name);
    if (!method) in.Broken();
    cls.DeclareMethod(method);
    method->parameterNames = in.Strings();
    method->localNames = in.Strings();
    method->SetCode(ReadCompiledInfo(in, cls));
    // Each method's code is verified with its own local count right after it is read, before any
    // relinking.
    VerifyCode(*method->Code(), method->LocalCount(), in);
  }
  cls.SetBodyCode(ReadCompiledInfo(in, cls));
  VerifyCode(*cls.BodyCode(), 0, in);
  // Bytes left over after the body code mean the contents do not follow the layout.
  if (!in.AtEnd()) in.Broken();

  // The methods the class holds now: a method that a later one of the same
  // name replaced in its slot is gone.
  for (TFunction* method : cls.Methods())
    if (method->Owner() == &cls && !method->IsNative()) Relink(*static_cast<TNormalFunction*>(method)->Code(), cls);
  // Relinking comes only after every method and member is in place, because SCall and
  // SMemberValPtr records resolve through the class's slots.
  Relink(*cls.BodyCode(), cls);
  // Reached only when nothing above raised; until then, this function does not set compiled.
  cls.failed = false;
  cls.compiled = true;
  return ClassFileUse::Usable;
}

// For each link record, every offset is checked again against the code and the instruction's
// length. The operand words are then overwritten from the record's name as it resolves in this
// run: a value cell, a member slot, an interned symbol, a method slot or handle, or a class
// handle. A name that does not resolve raises.
void Relink(TCompiledInfo& info, TRTTI& cls) {
  uint32_t* code = info.Code();
  const size_t words = info.SizeInBytes() / 4;
  for (const TCInfoElem& element : info.Symbols().Elements()) {
    const std::string& name = element.name;
    size_t length = LinkedInstructionWords(element.opcode);
    for (int32_t offset : element.offsets) {
      const size_t at = static_cast<size_t>(offset) / 4;
      if (length == 0 || offset < 0 || offset % 4 != 0 || at >= words || words - at < length) RaiseBroken(cls);
      switch (element.opcode) {
        case Op_Push: {
          if (name.empty()) break;  // a plain constant
          TResource* found = RootResource() ? RootResource()->Lookup(name) : nullptr;
          TValue* cell = found ? found->ValueRef() : nullptr;
          if (!cell) RaiseRuntimeError(Translate("Value") + name + Translate(" is not found."));
          code[at + 1] = vtRef;
          code[at + 2] = PointerToRef(cell);
          break;
        }
        case Op_SMemberValPtr:
          code[at + 1] = static_cast<uint32_t>(cls.MemberSlot(name));
          break;
        case Op_DMemberValPtr:
          // A dynamic member access keeps its name as a symbol interned in this run; only the hint
          // is reset.
          code[at + 1] = Intern(name);
          code[at + 2] = 0;  // the member hint, learnt again when the code runs
          break;
        case Op_DCall:
          code[at + 2] = Intern(name);
          code[at + 3] = 0;  // the method hint
          break;
        case Op_SCall: {
          // A negative slot means the class has no method of that name.
          int32_t slot = cls.MethodSlot(Intern(name));
          if (slot < 0) RaiseRuntimeError(Translate("Method") + name + Translate(" is not found."));
          code[at + 2] = static_cast<uint32_t>(slot);
          break;
        }
        case Op_SuperCall: {
          TRTTI* super = cls.superclass;
          // A super call named "constructor" binds the superclass's constructor; any other name is
          // looked up among the superclass's methods.
          TFunction* method =
              !super ? nullptr : name == "constructor" ? super->Constructor() : super->FindMethod(Intern(name));
          if (!method) RaiseRuntimeError(Translate("Method super.") + name + Translate(" is not found."));
          code[at + 2] = method->GetHandle();
          break;
        }
        case Op_NativeCall: {
          TFunction* method = cls.FindMethod(Intern(name));
          if (!method) RaiseRuntimeError(Translate("native Method") + name + Translate(" is not found."));
          code[at + 2] = method->GetHandle();
          break;
        }
        default: {  // Op_Constructor and Op_Is
          TRTTI* target = ClassNamed(name);
          if (!target) RaiseRuntimeError(Translate("Class") + name + Translate(" is not found."));
          // Op_Is holds the class in its first operand word, Op_Constructor in its second.
          code[at + (element.opcode == Op_Is ? 1 : 2)] = target->GetHandle();
          break;
        }
      }
    }
  }
}

}  // namespace vorda::compiler
