/*
 * Formats the two memory sizes as labelled text, resident size first.
 */
#include "debugmenu/profiling/memory_info.h"

#include "platform/base/format.h"

std::string MemoryInfo::ToString() const {
  return Base::Format("resident_size: {0}\nvirtual_size: {1}", resident_size, virtual_size);
}
