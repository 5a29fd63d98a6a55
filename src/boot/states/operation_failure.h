#pragma once

#include <string>
#include <string_view>

#include "content/resources/operation_handle.h"

// Puts the cause of a failed call of the content system on the console, and returns what the dialog
// says of it.
std::string ReportFailure(std::string_view call, const Vantory::OperationHandle& operation);
