/*
 * Implements slot 12 of the service table: SystemService dispatches on the service number and
 * casts its integer arguments to each service's own types. The find-file service keeps its state
 * in RuntimeState::file_search: a call with a non-empty pattern lists the matching names once, and
 * each call with a null or empty pattern returns the next listed name whose attributes pass the
 * mask. Unknown numbers return 0.
 */
#include "runtime/system_services.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/os/paths.h"
#include "runtime/heap.h"
#include "runtime/program_record.h"
#include "runtime/runtime_state.h"
#include "runtime/service_table.h"
#include "runtime/startup.h"
#include "runtime/values.h"

namespace quillan::runtime {

namespace {

std::uint32_t Attributes(const std::string& path, const std::string& name) {
  std::uint32_t attributes = 0;
  const std::string native = os::PathFromGbk(path);
  if (os::IsDirectory(native)) attributes |= kAttrDirectory;
  if (!os::IsWritable(native)) attributes |= kAttrReadOnly;
  // A name beginning with '.', such as ".cache", counts as hidden.
  if (!name.empty() && name[0] == '.') attributes |= kAttrHidden;
  return attributes;
}

// Starts a search: lists the directory once, so that continuing costs no further scan.
void StartSearch(FileSearch& search, const std::string& pattern, std::uint32_t mask) {
  // Resetting first drops whatever remained of an earlier search.
  search = {};
  search.open = true;
  search.attribute_mask = mask;
  const std::size_t slash = os::LastSeparator(pattern);
  search.directory = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
  search.pattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  for (const std::string& name :
       os::MatchingNames(os::PathFromGbk(search.directory), os::PathFromGbk(search.pattern))) {
    search.entries.push_back(os::GbkFromPath(name));
  }
}

char* NextMatch(FileSearch& search) {
  if (!search.open) return nullptr;
  // Only the directory and hidden bits filter; read-only never excludes a name.
  constexpr std::uint32_t kSpecial = kAttrDirectory | kAttrHidden;
  while (search.next < search.entries.size()) {
    const std::string& name = search.entries[search.next++];
    // Attributes are read now, not at listing time, so a file changed since the listing is judged
    // by its current state.
    std::uint32_t special = Attributes(search.directory + name, name) & kSpecial;
    // A name passes when each of its special bits is in the mask: with mask 0x10 a hidden file
    // (0x02) is skipped, while a name with no special bits passes any mask.
    if ((special & ~search.attribute_mask) != 0) continue;
    // Returned without its directory, as a new runtime text.
    return NewText(name);
  }
  // At the end the search stays open with next past the entries, so further calls keep returning
  // null.
  return nullptr;
}

char* FindFile(const char* pattern, std::uint32_t mask) {
  FileSearch& search = RuntimeState::Current().file_search;
  // A null or empty pattern continues the current search; with none open NextMatch returns null.
  if (pattern != nullptr && pattern[0] != '\0') StartSearch(search, pattern, mask);
  return NextMatch(search);
}

void MakeArrayWritable(void** array_pointer, std::size_t element_size) {
  void* array = *array_pointer;
  Heap& heap = RuntimeState::Current().heap;
  // Arrays outside the static ranges are left as they are.
  if (!heap.InStaticRange(array)) return;
  // A 4-byte word, 4 bytes per dimension, then the elements: 2 dimensions of 6 elements in all, 8
  // bytes each, copy 4+8+48 = 60 bytes; element size 0 counts as 1.
  std::size_t header = 4 + 4 * std::size_t{ArrayDimensionCount(array)};
  std::size_t size = header + ArrayElementCount(array) * (element_size == 0 ? 1 : element_size);
  void* copy = Allocate(size);
  // Only the caller's pointer changes; the array in the static range is left as it was.
  std::memcpy(copy, array, size);
  *array_pointer = copy;
}

}  // namespace

std::intptr_t SystemService(std::int32_t number, std::intptr_t a1, std::intptr_t a2,
                            std::intptr_t a3, std::intptr_t a4) {
  RuntimeState& state = RuntimeState::Current();
  switch (number) {
    case kSysFindFile:
      return reinterpret_cast<std::intptr_t>(
          FindFile(reinterpret_cast<const char*>(a1), static_cast<std::uint32_t>(a2)));
    case kSysCloseFindFile:
      state.file_search = {};
      return 0;
    case kSysMakeArrayWritable:
      MakeArrayWritable(reinterpret_cast<void**>(a1), static_cast<std::size_t>(a2));
      return 0;
    case kSysRegisterEndRoutine:
      RegisterEndRoutine(reinterpret_cast<EndRoutine>(a1));
      return 0;
    case kSysReadObjectProperty:
      // Without a form set a read gives 0 and a write does nothing.
      if (state.form_set == nullptr) return 0;
      return static_cast<std::intptr_t>(state.form_set->ReadObjectProperty(
          static_cast<std::uint32_t>(a1), reinterpret_cast<void*>(a2),
          static_cast<std::int32_t>(a3)));
    case kSysWriteObjectProperty:
      if (state.form_set != nullptr) {
        state.form_set->WriteObjectProperty(
            static_cast<std::uint32_t>(a1), reinterpret_cast<void*>(a2),
            static_cast<std::int32_t>(a3), static_cast<std::uint64_t>(a4));
      }
      return 0;
    case kSysInitialise:
      InitialiseRuntime(*reinterpret_cast<const ProgramRecord*>(a1));
      return 0;
    default:
      return 0;
  }
}

}  // namespace quillan::runtime
