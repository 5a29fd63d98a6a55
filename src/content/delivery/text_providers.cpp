/*
 * Fetches a location's text through DepotRequests and gives it as it is, or parsed into a
 * RuntimeData.
 */
#include "content/delivery/text_providers.h"

#include "content/delivery/depot_requests.h"
#include "content/delivery/runtime_data.h"
#include "platform/base/errors.h"

namespace Vantory {

Base::Task<std::any> TextProvider::Provide(LoadOperation& load) {
  co_return co_await DepotRequests::FetchText(load, load.Location());
}

Base::Task<std::any> JsonProvider::Provide(LoadOperation& load) {
  const std::string text = co_await DepotRequests::FetchText(load, load.Location());
  try {
    // The fetch stands outside the try, so its errors pass unchanged, while a parse error is
    // raised again with the file's id in front.
    co_return std::make_shared<RuntimeData>(RuntimeData::Parse(text));
  } catch (const Base::FormatError& error) {
    throw Base::FormatError("Could not read \"" + load.Location()->ResolvedId() +
                            "\": " + error.what());
  }
}

}  // namespace Vantory
