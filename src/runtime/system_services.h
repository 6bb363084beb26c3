// The system services reached through the service table's last slot, by number: file
// search, array copy-on-write, end-routine registration, component-object properties and
// runtime initialisation.
#ifndef QUILLAN_RUNTIME_SYSTEM_SERVICES_H_
#define QUILLAN_RUNTIME_SYSTEM_SERVICES_H_

#include <cstdint>

namespace quillan::runtime {

// Arguments per service (see service_table.h for the numbers):
//   0 find file (pattern text, attribute mask) -> new text or 0. The pattern is a path whose
//     last part may hold * and ?; an empty pattern continues the previous search. Entries
//     with the directory or hidden attribute (a name starting with '.') are skipped unless
//     the mask holds that attribute.
//   1 close the file search.
//   2 make an array writable (address of the array pointer, element size in bytes; 0 counts
//     as 1): an array inside a static range is copied with its header into a heap block.
//   3 register the end routine (the routine).
//   4/5 read/write a component object's property (tag, object, index[, value]).
//   6 initialise the runtime (the ProgramRecord).
// Unknown numbers return 0.
std::intptr_t SystemService(std::int32_t number, std::intptr_t a1, std::intptr_t a2,
                            std::intptr_t a3, std::intptr_t a4);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_SYSTEM_SERVICES_H_
