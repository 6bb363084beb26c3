/*
 * Gives the stored size of each basic type tag and picks out the six numeric tags; both compare
 * whole tags, so a tag carrying the array flag, or any unlisted tag, gets size 0 and is not
 * numeric.
 */
#include "runtime/type_tag.h"

namespace quillan::runtime {

std::size_t TagValueSize(TypeTag tag) {
  switch (tag) {
    case kTagByte:
      return 1;
    case kTagShort:
      return 2;
    case kTagInt:
    case kTagFloat:
    case kTagBool:
      return 4;
    case kTagLong:
    case kTagDouble:
    case kTagDateTime:
    case kTagStatement:
      return 8;
    case kTagText:
    case kTagBytes:
    case kTagSubroutine:
      return sizeof(void*);
    default:
      return 0;
  }
}

bool IsNumericTag(TypeTag tag) {
  switch (tag) {
    case kTagByte:
    case kTagShort:
    case kTagInt:
    case kTagLong:
    case kTagFloat:
    case kTagDouble:
      return true;
    default:
      return false;
  }
}

}  // namespace quillan::runtime
