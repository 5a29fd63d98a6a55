#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/web_request.h"

// What a WebRequest shares with the transfer thread.
namespace Engine {

struct TransferResult {
  std::string Error;
  std::string Body;
  int ResponseCode = 0;
};

struct Transfer {
  std::string Url;
  WebRequestOptions Options;  // The transfer thread's, once it was sent.

  std::atomic<std::uint64_t> ReceivedBytes = 0;
  std::atomic<std::uint64_t> ExpectedBytes = 0;
  std::atomic<bool> IsAborted = false;

  // The main thread's.
  bool IsSent = false;
  bool IsDone = false;
  TransferResult Result;
  Base::Event<> Completed;
};

// Hands the transfer to the transfer thread, which posts its result back to the main thread.
void StartTransfer(std::shared_ptr<Transfer> transfer);

void AbortTransfer(Transfer& transfer);

}  // namespace Engine
