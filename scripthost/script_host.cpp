/*
 * Loads a plug-in and drives it as a script host would, either from a shared library (optionally a
 * private temporary copy) or from functions already linked in. Each command runs in a frame of
 * value slots, which the plug-in reads and writes through a single variadic callback. sendMessage
 * points the file-wide g_active at the host before every message, so that the callback can route
 * the plug-in's requests to serve. callNumber fills a frame from the arguments and runs the
 * command. It then copies back only the slots the plug-in marked written, into out values or named
 * variables. Arrays, property ids and named procedures are kept in maps, which serve consults by
 * reference number or by name.
 */
#include "scripthost/script_host.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <fstream>

namespace scripthost {

namespace {

// Slots 200 to 263: the status, the parameter count and up to 52 parameters.
constexpr int kFirstSlot = TIRVAK_STATUS_SLOT;
constexpr int kSlotCount = 64;
static_assert(kSlotCount <= 64, "a frame marks the slots written in one 64-bit word");

// The host whose message is in progress. The callback is a plain function pointer with no context
// argument, so this is how requests find their host.
ScriptHost* g_active = nullptr;

intptr_t Callback(intptr_t selector, ...) {
  // Five is the most arguments any selector takes; unused ones stay zero.
  intptr_t args[5] = {};
  va_list list;
  va_start(list, selector);
  // Only as many arguments as the selector carries are read, since va_arg past what was passed is
  // undefined.
  for (int i = 0; i < SelectorArgumentCount(selector); ++i) args[i] = va_arg(list, intptr_t);
  va_end(list);
  // A request that arrives while no host is active answers 0.
  return g_active != nullptr ? g_active->serve(selector, args) : 0;
}

// A value's text: a text value's own, without a copy (texts may be ten
// million bytes), or the value converted into *converted ("" for none).
const std::string* TextOf(const Value* value, std::string* converted) {
  if (value != nullptr && value->kind == Value::Kind::kText) return &value->text;
  if (value != nullptr) *converted = value->asText();
  return converted;
}

// A length-prefixed name: a length byte and the characters.
std::string PrefixedName(intptr_t arg) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(arg);
  if (bytes == nullptr) return "";
  // Example: the bytes 3, 'a', 'b', 'c' give "abc"; a single length byte limits a name to 255
  // characters.
  return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

template <typename Function>
bool Resolve(void* library, const char* name, Function* function, std::string* error) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  if (*function == nullptr) *error = std::string("the plug-in does not export ") + name;
  return *function != nullptr;
}

}  // namespace

// Counts how many intptr_t arguments follow each selector in Callback. An unknown selector takes
// none, so its arguments are never read.
int SelectorArgumentCount(intptr_t selector) {
  switch (selector) {
    case HOST_PROPERTY_ID:
    case HOST_DESCRIBE_PARAM:
    case HOST_COMMAND_NUMBER:
    case HOST_MESSAGE_BLOCK:
    case HOST_RELEASE_PROPERTY_ID: return 1;
    case HOST_GET_NUMBER:
    case HOST_SET_NUMBER:
    case HOST_CALL_PROCEDURE:
    case HOST_ARRAY_INFO: return 2;
    case HOST_SET_VALUE:
    case HOST_ARRAY_OP: return 3;
    case HOST_GET_VALUE:
    case HOST_SET_ELEMENT_NUMBER: return 4;
    case HOST_GET_ELEMENT:
    case HOST_SET_ELEMENT: return 5;
    default: return 0;
  }
}

ScriptHost::ScriptHost() : messageBlock_(TIRVAK_MESSAGE_BLOCK_SIZE, 0) {}

ScriptHost::~ScriptHost() {
  // The shut-down message goes into the library, so it has to be sent before dlclose unloads the
  // code.
  if (started_) stop();
  // Cleared so that a later callback cannot reach a destroyed host.
  if (g_active == this) g_active = nullptr;
  if (library_ != nullptr) dlclose(library_);
  // A private copy stays on disk while it is loaded, so that tools that
  // read the library's symbols (a sanitizer's report) still find them.
  if (!privatePath_.empty()) unlink(privatePath_.c_str());
}

bool ScriptHost::load(const std::string& libraryPath, bool privateCopy) {
  std::string path = libraryPath;
  if (privateCopy) {
    char copy[] = "/tmp/tirvak-plugin-XXXXXX.so";
    // The last 3 characters, ".so", are kept as a suffix while the X's are replaced.
    int fd = mkstemps(copy, 3);
    if (fd < 0) {
      loadError_ = "cannot make a copy of " + libraryPath;
      return false;
    }
    // Only the unique name is needed; the copy is written through streams.
    close(fd);
    std::ifstream from(libraryPath, std::ios::binary);
    std::ofstream to(copy, std::ios::binary | std::ios::trunc);
    to << from.rdbuf();
    to.close();
    path = copy;
  }
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // The copy's path is recorded even when dlopen fails, so the destructor still removes the file.
  if (privateCopy) privatePath_ = path;
  if (library_ == nullptr) {
    loadError_ = dlerror();
    return false;
  }
  // Resolution stops at the first missing symbol, whose name ends up in loadError_.
  if (!Resolve(library_, "TIRVAK", &tirvak_, &loadError_) ||
      !Resolve(library_, "TirvakLoadString", &loadString_, &loadError_) ||
      !Resolve(library_, "TirvakFindResource", &findResource_, &loadError_) ||
      !Resolve(library_, "TirvakGlobalAlloc", &memory_.alloc, &loadError_) ||
      !Resolve(library_, "TirvakGlobalReAlloc", &memory_.reAlloc, &loadError_) ||
      !Resolve(library_, "TirvakGlobalFree", &memory_.free, &loadError_) ||
      !Resolve(library_, "TirvakGlobalLock", &memory_.lock, &loadError_) ||
      !Resolve(library_, "TirvakGlobalUnlock", &memory_.unlock, &loadError_) ||
      !Resolve(library_, "TirvakGlobalSize", &memory_.size, &loadError_)) {
    return false;
  }
  // The table is read through the loadString_ just resolved, so it must come after every symbol is
  // found.
  return readCommandTable();
}

// Takes the same entry points from functions linked into the program; library_ stays null, so
// nothing is unloaded later.
bool ScriptHost::attach(const LinkedPlugin& plugin) {
  tirvak_ = plugin.tirvak;
  loadString_ = plugin.loadString;
  findResource_ = plugin.findResource;
  memory_ = Memory{plugin.alloc, plugin.reAlloc, plugin.free, plugin.lock, plugin.unlock, plugin.size};
  return readCommandTable();
}

bool ScriptHost::readCommandTable() {
  // The command table: entry n + 9 names command n up to its "(".
  for (int n = 1; n <= TIRVAK_COMMAND_COUNT; ++n) {
    // Example: command 1 is entry 10. "Check  (text)" gives the name "Check", because the spaces
    // before "(" are cut.
    std::string entry = loadString(static_cast<unsigned>(n + 9));
    std::size_t open = entry.find('(');
    if (open == std::string::npos) {
      loadError_ = "command table entry " + std::to_string(n + 9) + " has no parameters";
      return false;
    }
    std::size_t nameEnd = entry.find_last_not_of(' ', open - 1);
    // A name that appears twice keeps the later number, while entries_ keeps both entries.
    numbers_[entry.substr(0, nameEnd + 1)] = static_cast<int16_t>(n);
    entries_.push_back(entry);
  }
  return true;
}

std::string ScriptHost::loadString(unsigned id) const {
  char buffer[256];
  // The count the plug-in returns sets the string's length; the 256-byte buffer bounds what it can
  // fill.
  int length = loadString_(id, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string ScriptHost::rawResource(const char* name) const {
  size_t size = 0;
  const void* bytes = findResource_(name, TIRVAK_RESOURCE_LANGUAGE, &size);
  return bytes == nullptr ? std::string() : std::string(static_cast<const char*>(bytes), size);
}

int16_t ScriptHost::commandNumber(std::string_view name) const {
  auto found = numbers_.find(name);
  // An unknown name gives 0, which callNumber passes on as command 0.
  return found == numbers_.end() ? 0 : found->second;
}

int16_t ScriptHost::sendMessage(intptr_t code) {
  g_active = this;
  // g_active is set first because the plug-in may call back before tirvak_ returns, and a nested
  // host may have changed it since.
  return tirvak_(code, 0, 0, 0, 0, Callback);
}

void ScriptHost::start() {
  sendMessage(TIRVAK_MSG_SET_UP);
  // started_ lets the destructor send the shut-down message only after a set-up.
  started_ = true;
}

void ScriptHost::stop() {
  sendMessage(TIRVAK_MSG_SHUT_DOWN);
  started_ = false;
}

int32_t ScriptHost::call(std::string_view command, const std::vector<Arg>& args) {
  return callNumber(commandNumber(command), args);
}

ScriptHost::Frame& ScriptHost::enterFrame(int16_t command, std::size_t slotCount) {
  // Frames are reused by depth. unique_ptr keeps each Frame at a fixed address, so a reference
  // held by an outer call survives a nested call's push_back.
  if (depth_ == frames_.size()) frames_.push_back(std::make_unique<Frame>());
  Frame& frame = *frames_[depth_++];
  frame.command = command;
  // The slots only grow, so that the values keep their storage from call
  // to call; those in use are cleared.
  if (frame.slots.size() < slotCount) frame.slots.resize(slotCount);
  // count bounds slot(): slots beyond it, kept from larger earlier calls, read as absent.
  frame.count = slotCount;
  for (std::size_t i = 0; i < slotCount; ++i) frame.slots[i].clear();
  // written is a bitmask with one bit per slot index that the plug-in set.
  frame.written = 0;
  return frame;
}

int32_t ScriptHost::callNumber(int16_t number, const std::vector<Arg>& args,
                               std::optional<std::string> paramCountText) {
  // Slots up to the last parameter: the plug-in reads any other slot as
  // empty, and what it writes there has no variable to go to.
  const std::size_t slotCount =
      std::min<std::size_t>(kSlotCount, TIRVAK_FIRST_PARAM_SLOT - kFirstSlot + args.size());
  Frame& frame = enterFrame(number, slotCount);
  Value& count = frame.slots[TIRVAK_PARAM_COUNT_SLOT - kFirstSlot];
  // The parameter count always goes to the plug-in as text: either the caller's own text or the
  // argument count in decimal.
  count.kind = Value::Kind::kText;
  if (paramCountText) {
    count.text = *paramCountText;
  } else {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, args.size());
    count.text.assign(digits, written.ptr);
  }
  // The variables found, to write back into without a second search while
  // none has been erased (an element of the map stays where it is).
  std::array<Value*, kSlotCount> found;  // set for each argument below
  // If erasures_ changes during the command, the pointers in found may dangle, and the write-back
  // searches the map again.
  const uint64_t erasuresBefore = erasures_;
  // Arguments beyond the frame's slots are neither passed nor written back.
  for (std::size_t k = 0; k < args.size() && k + 11 < kSlotCount; ++k) {
    const Arg& arg = args[k];
    Value& value = frame.slots[TIRVAK_FIRST_PARAM_SLOT - kFirstSlot + k];
    // found[k] starts null for every argument, so the write-back only follows pointers set here.
    found[k] = nullptr;
    if (!arg.variable.empty()) {
      auto variable = variables_.find(arg.variable);
      if (variable != variables_.end()) {
        // An undefined variable leaves its slot empty; if the plug-in writes to it, the write-back
        // creates the variable through operator[].
        value = variable->second;
        found[k] = &variable->second;
      }
    } else if (!arg.arrayName.empty()) {
      // Arrays go by reference number, and array() makes the named array if it does not exist yet.
      value = Value::ArrayRef(array(arg.arrayName).ref);
    } else if (arg.isView) {
      // Into the room the slot's text kept from earlier calls.
      value.kind = Value::Kind::kText;
      value.text.assign(arg.view);
    } else if (arg.out == nullptr) {
      // An out argument passes an empty slot; its value only comes back.
      value = arg.value;
    }
  }
  sendMessage(TIRVAK_MSG_RUN_COMMAND);
  // The frame is left before the write-back, but its slots stay intact in frames_ until a later
  // call at this depth reuses them.
  leaveFrame();

  for (std::size_t k = 0; k < args.size() && k + 11 < kSlotCount; ++k) {
    std::size_t index = TIRVAK_FIRST_PARAM_SLOT - kFirstSlot + k;
    // Only slots the plug-in set are copied back, so parameters it only read leave their variables
    // untouched.
    if ((frame.written >> index & 1) == 0) continue;
    if (args[k].out != nullptr) {
      *args[k].out = std::move(frame.slots[index]);
      continue;
    }
    if (args[k].variable.empty()) continue;
    Value& variable = found[k] != nullptr && erasures_ == erasuresBefore ? *found[k] : variables_[args[k].variable];
    variable = std::move(frame.slots[index]);
  }
  // The command's result is the status slot converted to a number and narrowed to 32 bits.
  return static_cast<int32_t>(frame.slots[TIRVAK_STATUS_SLOT - kFirstSlot].asNumber());
}

ScriptHost::Description ScriptHost::describe(int16_t number, int16_t kind) {
  // The kind goes into the shared message block before the message, and the answer is read from
  // the same block afterwards.
  std::memcpy(messageBlock_.data() + TIRVAK_MSGBLOCK_KIND, &kind, sizeof kind);
  // A full frame of 64 slots carries the number of the command to describe.
  enterFrame(number, kSlotCount);
  sendMessage(TIRVAK_MSG_DESCRIBE);
  leaveFrame();
  Description description;
  description.answerLength = messageBlock_[TIRVAK_MSGBLOCK_ANSWER_LENGTH];
  description.flag = messageBlock_[TIRVAK_MSGBLOCK_FLAG];
  description.answer.assign(
      reinterpret_cast<const char*>(messageBlock_.data() + TIRVAK_MSGBLOCK_ANSWER),
      description.answerLength);
  return description;
}

int16_t ScriptHost::mark() {
  sendMessage(TIRVAK_MSG_MARK);
  int16_t value;
  // memcpy reads the int16 at any offset of the byte buffer, whatever its alignment.
  std::memcpy(&value, messageBlock_.data() + TIRVAK_MSGBLOCK_MARK, sizeof value);
  return value;
}

ScriptArray& ScriptHost::array(const std::string& name, std::vector<std::string> columns) {
  // An existing array is returned unchanged, so columns given on a later call are ignored.
  auto found = arrays_.find(name);
  if (found != arrays_.end()) return found->second;
  ScriptArray& made = arrays_[name];
  made.name = name;
  // References follow the order of creation: the first array gets 1, because the size is taken
  // after its insertion.
  made.ref = static_cast<int16_t>(arrays_.size());
  made.columns = std::move(columns);
  arrayNames_[made.ref] = name;
  return made;
}

void ScriptHost::defineProcedure(const std::string& name, std::function<void()> body) {
  // Defining a name again replaces its body.
  procedures_[name] = std::move(body);
}

Value* ScriptHost::slot(intptr_t number) {
  // A slot number below the first, or any request while no command runs, has no slot.
  if (depth_ == 0 || number < kFirstSlot) return nullptr;
  Frame& frame = *frames_[depth_ - 1];
  const auto index = static_cast<std::size_t>(number - kFirstSlot);
  // Example: in a frame of 6 slots, slot 206 is index 6, not below count, so the answer is null.
  return index < frame.count ? &frame.slots[index] : nullptr;
}

void ScriptHost::markWritten(intptr_t number) {
  // Only slots inside the frame set a bit, and count is at most 64, so the shift is always below
  // 64.
  if (slot(number) != nullptr) frames_[depth_ - 1]->written |= uint64_t{1} << (number - kFirstSlot);
}

ScriptArray* ScriptHost::arrayByRef(intptr_t ref) {
  auto name = arrayNames_.find(static_cast<int16_t>(ref));
  return name == arrayNames_.end() ? nullptr : &arrays_[name->second];
}

// Fills a movable block with a 4-byte length followed by the text, with no terminating NUL. A
// handle that already has a block is reallocated rather than replaced.
void ScriptHost::readTextBlock(Value* value, intptr_t limit, TirvakMemHandle* handle) {
  std::string converted;
  const std::string* text = TextOf(value, &converted);
  std::size_t size = text->size();
  // A negative limit means no limit. Example: a 10-byte text with limit 4 stores length 4 and the
  // first 4 bytes.
  if (limit >= 0 && size > static_cast<std::size_t>(limit)) size = static_cast<std::size_t>(limit);
  TirvakMemHandle block = memory_.size(*handle) > 0 ? memory_.reAlloc(*handle, size + 4)
                                                    : memory_.alloc(size + 4);
  // On allocation failure the caller's handle is left as it was.
  if (block == nullptr) return;
  *handle = block;
  auto* bytes = static_cast<unsigned char*>(memory_.lock(block));
  auto length = static_cast<int32_t>(size);
  // The length is written in the host's byte order.
  std::memcpy(bytes, &length, 4);
  std::memcpy(bytes + 4, text->data(), size);
  memory_.unlock(block);
}

intptr_t ScriptHost::serve(intptr_t selector, const intptr_t* args) {
  switch (selector) {
    case HOST_COMMAND_NUMBER: {
      // 0 when no command is running.
      int32_t number = depth_ == 0 ? 0 : frames_[depth_ - 1]->command;
      std::memcpy(reinterpret_cast<void*>(args[0]), &number, sizeof number);
      return 0;
    }
    case HOST_GET_NUMBER: {
      Value* value = slot(args[0]);
      double number = value != nullptr ? value->asNumber() : 0;
      std::memcpy(reinterpret_cast<void*>(args[1]), &number, sizeof number);
      return 0;
    }
    case HOST_SET_NUMBER: {
      double number;
      std::memcpy(&number, reinterpret_cast<const void*>(args[1]), sizeof number);
      // A slot outside the frame is not set, and the call still answers 0.
      if (Value* value = slot(args[0])) {
        value->clear();
        value->kind = Value::Kind::kNumber;
        value->number = number;
      }
      markWritten(args[0]);
      return 0;
    }
    case HOST_GET_VALUE: {
      Value* value = slot(args[0]);
      void* out = reinterpret_cast<void*>(args[3]);
      if (args[1] == HOST_TYPE_TEXT && args[2] > 0) {
        std::string converted;
        const std::string* text = TextOf(value, &converted);
        // The copy stops at the first NUL inside the text and at one byte short of the buffer.
        // Example: a buffer of 4 and "hello" give "hel".
        std::size_t n = std::min(strnlen(text->c_str(), text->size()), static_cast<std::size_t>(args[2] - 1));
        std::memcpy(out, text->data(), n);
        static_cast<char*>(out)[n] = '\0';
      } else if (args[1] == HOST_TYPE_TEXT_LENGTH) {
        // The length counts the text's terminating NUL.
        auto length = static_cast<int32_t>(value != nullptr ? value->asText().size() + 1 : 1);
        std::memcpy(out, &length, sizeof length);
      } else if (args[1] == HOST_TYPE_ARRAY) {
        // A value that is not an array reports reference 0, which never names an array because
        // references start at 1.
        int16_t ref = value != nullptr && value->kind == Value::Kind::kArray ? value->array : 0;
        std::memcpy(out, &ref, sizeof ref);
      } else if (args[1] == HOST_TYPE_TEXT_BLOCK) {
        readTextBlock(value, args[2], static_cast<TirvakMemHandle*>(out));
      }
      return 0;
    }
    case HOST_SET_VALUE: {
      Value* value = slot(args[0]);
      if (value == nullptr) return 0;
      if (args[1] == HOST_TYPE_TEXT) {
        value->clear();
        value->kind = Value::Kind::kText;
        // The plug-in's text is read up to its NUL and copied into the slot.
        value->text.assign(reinterpret_cast<const char*>(args[2]));
      } else if (args[1] == HOST_TYPE_TEXT_BLOCK) {
        // The value is the address of the variable that holds the handle.
        auto handle = *reinterpret_cast<const TirvakMemHandle*>(args[2]);
        std::size_t size = memory_.size(handle);
        // A block too small for its length prefix leaves the slot as it was, and unmarked.
        if (size < 4) return 0;
        auto* bytes = static_cast<const unsigned char*>(memory_.lock(handle));
        int32_t length;
        std::memcpy(&length, bytes, 4);
        // A negative length becomes 0, and one longer than the block holds is cut to the bytes
        // after the prefix.
        std::size_t n = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), size - 4);
        *value = Value::Text(std::string(reinterpret_cast<const char*>(bytes + 4), n));
        memory_.unlock(handle);
      }
      // Marked even for an unhandled type, so the slot's current value is written back.
      markWritten(args[0]);
      return 0;
    }
    case HOST_ARRAY_INFO: {
      auto* info = reinterpret_cast<TirvakArrayInfo*>(args[1]);
      ScriptArray* array = arrayByRef(args[0]);
      int16_t columns = array != nullptr ? static_cast<int16_t>(array->columns.size()) : 0;
      info->columnCount = columns;
      // Column ids are 1-based positions, and at most idsWanted of them are written.
      for (int16_t i = 0; i < info->idsWanted && i < columns; ++i) {
        info->columnIds[i] = static_cast<int16_t>(i + 1);
      }
      return 0;
    }
    case HOST_GET_ELEMENT: {
      auto* buffer = reinterpret_cast<char*>(args[3]);
      const auto* request = reinterpret_cast<const TirvakElementRequest*>(args[4]);
      // A buffer with no room even for a NUL gets nothing.
      if (request->bufferSize <= 0) return 0;
      ScriptArray* array = arrayByRef(args[0]);
      Value* cell = array != nullptr ? array->cell(request->element, args[1]) : nullptr;
      std::string text = cell != nullptr ? cell->asText() : std::string();
      std::size_t n = std::min(text.size(), static_cast<std::size_t>(request->bufferSize - 1));
      std::memcpy(buffer, text.data(), n);
      buffer[n] = '\0';
      return 0;
    }
    case HOST_SET_ELEMENT: {
      ScriptArray* array = arrayByRef(args[0]);
      Value* cell = array != nullptr ? array->cell(args[1], args[2]) : nullptr;
      if (cell != nullptr) *cell = Value::Text(reinterpret_cast<const char*>(args[4]));
      return 0;
    }
    case HOST_SET_ELEMENT_NUMBER: {
      ScriptArray* array = arrayByRef(args[0]);
      if (array == nullptr) return 0;
      double number;
      std::memcpy(&number, reinterpret_cast<const void*>(args[3]), sizeof number);
      auto property = properties_.find(args[2]);
      // Element 0 with a known property id sets an array property instead of a cell.
      if (args[1] == 0 && property != properties_.end()) {
        array->properties[property->second] = number;
      } else if (Value* cell = array->cell(args[1], args[2])) {
        *cell = Value::Number(number);
      }
      return 0;
    }
    case HOST_ARRAY_OP: {
      ScriptArray* array = arrayByRef(args[1]);
      if (array == nullptr) return 0;
      if (args[0] == ARRAY_OP_CLEAR) array->elements.clear();
      if (args[0] == ARRAY_OP_APPEND) array->resize(array->size() + 1);
      // A negative size is ignored.
      if (args[0] == ARRAY_OP_SET_SIZE && args[2] >= 0) array->resize(static_cast<std::size_t>(args[2]));
      return 0;
    }
    case HOST_PROPERTY_ID: {
      // Ids count up and are never reused, even after they are released.
      intptr_t id = nextProperty_++;
      properties_[id] = PrefixedName(args[0]);
      return id;
    }
    case HOST_RELEASE_PROPERTY_ID:
      properties_.erase(args[0]);
      return 0;
    case HOST_CALL_PROCEDURE: {
      std::string name = PrefixedName(args[0]);
      procedureLog_.push_back(name);
      auto procedure = procedures_.find(name);
      if (procedure != procedures_.end()) {
        // The body is copied out, so it stays alive even if running it redefines the entry in
        // procedures_.
        std::function<void()> body = procedure->second;
        body();
        // The body may run commands on another host, which repoints g_active; it is set back so
        // that further callbacks from this command come here.
        g_active = this;
      }
      return 0;
    }
    case HOST_DESCRIBE_PARAM: {
      auto* record = reinterpret_cast<TirvakParamRecord*>(args[0]);
      Value* value = slot(record->slot);
      bool isText = value != nullptr && value->kind == Value::Kind::kText;
      record->typeClass = isText ? 0 : 1;
      record->isText = isText ? 1 : 0;
      return 0;
    }
    case HOST_MESSAGE_BLOCK: {
      // The plug-in gets the block's address only when messageBlockOffered_ is set, and null
      // otherwise.
      void* block = messageBlockOffered_ ? messageBlock_.data() : nullptr;
      std::memcpy(reinterpret_cast<void*>(args[0]), &block, sizeof block);
      return 0;
    }
    default:
      // An unknown selector answers 0 and changes nothing.
      return 0;
  }
}

}  // namespace scripthost
