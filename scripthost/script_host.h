// The reference host: a stand-in for the host application that loads the
// plug-in and runs scripts. It loads libtirvak.so, learns the thirty
// commands from the library's command table, and lets its user call a
// command by name with a script's parameters:
//
//   ScriptHost host;
//   host.load("build/lib/libtirvak.so");
//   host.start();                                   // message 0
//   host.call("TIRVcheckWord", {"teh", Var("other")});
//   host.text("other");                             // what the command wrote
//
// Script variables are named values; a Var parameter passes a variable's
// value in and receives what the command writes into it. Arrays have
// columns and properties; procedures are C++ callables run when the plug-in
// asks for them by name. Text blocks travel in the plug-in's movable memory,
// as a real host passes them. One host serves at a time in a process: the
// callback has no context of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "scripthost/script_value.h"
#include "tirvak/host.h"

namespace scripthost {

// A parameter that is a script variable: read before the call, written back
// when the command writes its slot.
struct Var {
  explicit Var(std::string n) : name(std::move(n)) {}
  std::string name;
};
// A parameter that is a script array, by name.
struct ArrayParam {
  explicit ArrayParam(std::string n) : name(std::move(n)) {}
  std::string name;
};
// A parameter the command only writes, whose value the caller takes into a
// value of its own rather than a script variable: empty before the call,
// *into receives what the command writes (and keeps what it held when the
// command writes nothing).
struct Out {
  explicit Out(Value* v) : into(v) {}
  Value* into;
};
// A text parameter read where it lies, without a copy of its own: the text
// must outlive the call.
struct TextView {
  explicit TextView(std::string_view t) : text(t) {}
  std::string_view text;
};

// One parameter of a command call.
struct Arg {
  template <typename Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
  Arg(Number n) : value(Value::Number(static_cast<double>(n))) {}
  Arg(const char* t) : value(Value::Text(t)) {}
  Arg(std::string t) : value(Value::Text(std::move(t))) {}
  Arg(std::string_view t) : value(Value::Text(std::string(t))) {}
  Arg(Var v) : variable(std::move(v.name)) {}
  Arg(ArrayParam a) : arrayName(std::move(a.name)) {}
  Arg(Out o) : out(o.into) {}
  Arg(TextView t) : view(t.text), isView(true) {}
  Value value;
  std::string variable;   // non-empty: a variable
  std::string arrayName;  // non-empty: an array
  Value* out = nullptr;   // non-null: an Out parameter
  std::string_view view;  // an in-place text, when isView
  bool isView = false;
};

// How many arguments follow a selector in a call of the host callback (0
// for a selector the host does not know).
int SelectorArgumentCount(intptr_t selector);

class ScriptHost {
 public:
  ScriptHost();
  ~ScriptHost();
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // Loads the plug-in and reads its command table. privateCopy loads a copy
  // of the file of its own, so that the library's process-wide state starts
  // afresh, as in a new process. false with a message on failure.
  bool load(const std::string& libraryPath, bool privateCopy = false);
  const std::string& loadError() const { return loadError_; }

  // The plug-in's exports, for a program that has the plug-in linked in
  // instead of loading it (tests that reach its platform layer).
  struct LinkedPlugin {
    int16_t (*tirvak)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, TirvakHostCallback);
    int (*loadString)(unsigned, char*, int);
    const void* (*findResource)(const char*, uint16_t, size_t*);
    TirvakMemHandle (*alloc)(size_t);
    TirvakMemHandle (*reAlloc)(TirvakMemHandle, size_t);
    TirvakMemHandle (*free)(TirvakMemHandle);
    void* (*lock)(TirvakMemHandle);
    int (*unlock)(TirvakMemHandle);
    size_t (*size)(TirvakMemHandle);
  };
  // Uses the linked plug-in and reads its command table. false with a
  // message on failure.
  bool attach(const LinkedPlugin& plugin);

  // Messages 0 and 2.
  void start();
  void stop();
  // Sends any message code with this host's callback.
  int16_t sendMessage(intptr_t code);

  // Runs a command; returns its status (slot 200). An unknown name runs
  // command number 0.
  int32_t call(std::string_view command, const std::vector<Arg>& args = {});
  // Runs command number n. paramCountText, when given, replaces the count
  // the host would put into slot 210.
  int32_t callNumber(int16_t number, const std::vector<Arg>& args,
                     std::optional<std::string> paramCountText = std::nullopt);

  // The command table: number of a name (0 when unknown) and the entries.
  int16_t commandNumber(std::string_view name) const;
  const std::vector<std::string>& commandEntries() const { return entries_; }
  std::string loadString(unsigned id) const;
  std::string rawResource(const char* name) const;

  // Message 3: the parameter syntax the plug-in writes into the message
  // block for a command number and request kind; with noBlock the host
  // offers no message block. Message 4: the mark field afterwards.
  struct Description {
    std::string answer;
    uint8_t answerLength = 0;
    uint8_t flag = 0;
  };
  Description describe(int16_t number, int16_t kind = TIRVAK_MSGBLOCK_KIND_SYNTAX);
  int16_t mark();
  // The message block as the plug-in left it.
  unsigned char* messageBlock() { return messageBlock_.data(); }
  void setMessageBlockOffered(bool offered) { messageBlockOffered_ = offered; }

  // Script variables.
  void set(const std::string& name, Value value) { variables_[name] = std::move(value); }
  void setText(const std::string& name, std::string text) { set(name, Value::Text(std::move(text))); }
  void setNumber(const std::string& name, double n) { set(name, Value::Number(n)); }
  const Value& get(const std::string& name) { return variables_[name]; }
  std::string text(const std::string& name) { return get(name).asText(); }
  double number(const std::string& name) { return get(name).asNumber(); }
  bool has(const std::string& name) const { return variables_.count(name) != 0; }
  void erase(const std::string& name) {
    variables_.erase(name);
    ++erasures_;
  }

  // Script arrays: made on first use with the given column names.
  ScriptArray& array(const std::string& name, std::vector<std::string> columns = {"text"});

  // Script procedures, run by name when the plug-in asks.
  void defineProcedure(const std::string& name, std::function<void()> body);
  // Names of the procedures run so far, in order.
  const std::vector<std::string>& procedureLog() const { return procedureLog_; }
  void clearProcedureLog() { procedureLog_.clear(); }

  // The plug-in's movable memory service, for tests that hand over blocks.
  struct Memory {
    TirvakMemHandle (*alloc)(size_t) = nullptr;
    TirvakMemHandle (*reAlloc)(TirvakMemHandle, size_t) = nullptr;
    TirvakMemHandle (*free)(TirvakMemHandle) = nullptr;
    void* (*lock)(TirvakMemHandle) = nullptr;
    int (*unlock)(TirvakMemHandle) = nullptr;
    size_t (*size)(TirvakMemHandle) = nullptr;
  };
  const Memory& memory() const { return memory_; }

  // What the callback does; public for the callback function alone.
  intptr_t serve(intptr_t selector, const intptr_t* args);

 private:
  struct Frame {
    int16_t command = 0;
    std::vector<Value> slots;  // slot 200 + i, for i below count
    std::size_t count = 0;
    uint64_t written = 0;      // bit i: slot 200 + i was written by the plug-in
  };
  // A frame for a call about to run, its slots empty; it stays in place
  // while calls made meanwhile (from a procedure) take frames of their own.
  Frame& enterFrame(int16_t command, std::size_t slotCount);
  void leaveFrame() { --depth_; }
  Value* slot(intptr_t number);
  void markWritten(intptr_t number);
  ScriptArray* arrayByRef(intptr_t ref);
  void readTextBlock(Value* value, intptr_t limit, TirvakMemHandle* handle);
  bool readCommandTable();

  void* library_ = nullptr;
  std::string privatePath_;
  std::string loadError_;
  int16_t (*tirvak_)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, TirvakHostCallback) =
      nullptr;
  int (*loadString_)(unsigned, char*, int) = nullptr;
  const void* (*findResource_)(const char*, uint16_t, size_t*) = nullptr;
  Memory memory_;
  bool started_ = false;

  std::vector<std::string> entries_;          // entry of command n at n - 1
  std::map<std::string, int16_t, std::less<>> numbers_;
  // Looked up several times in every call: hashed, not ordered.
  std::unordered_map<std::string, Value> variables_;
  uint64_t erasures_ = 0;  // variables erased so far
  std::map<std::string, ScriptArray> arrays_;
  std::map<int16_t, std::string> arrayNames_;
  std::map<std::string, std::function<void()>> procedures_;
  std::vector<std::string> procedureLog_;
  std::map<intptr_t, std::string> properties_;  // property id -> name
  intptr_t nextProperty_ = 1000;

  // The frames of the calls running, the innermost at depth_ - 1; those
  // after it are of finished calls, kept for their storage (a call for every
  // word a text reports).
  std::vector<std::unique_ptr<Frame>> frames_;
  std::size_t depth_ = 0;
  std::vector<unsigned char> messageBlock_;
  bool messageBlockOffered_ = true;
};

}  // namespace scripthost
