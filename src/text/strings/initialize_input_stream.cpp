#include "platform/base/proto_input_stream.h"
#include "platform/engine/application.h"
#include "text/strings/ascii.h"
#include "text/strings/string_intern_utility.h"

namespace Vell::StringInternUtils {
namespace {

// Has the string fields of protocol-buffer messages share one instance for each repeated name or
// key. They are decoded through the shared temporary string, so its rule of one thread applies.
class InitializeInputStream {
 public:
  static void OnRuntimeInitialize() {
    Base::ProtoInputStream::CreateStringFromEncoding() = CreateInternStringFromEncoding;
  }

 private:
  // Long texts, numbers and identifiers seldom come again, and the pool never lets go.
  static bool IsWorthInterning(std::u16string_view text) {
    return text.size() < StringInternUtility::sInternalStringSize &&
           (text.size() == 1 || !Text::Ascii::IsDigit(text[0]));
  }

  static Base::SharedString CreateInternStringFromEncoding(const Base::Encoding& encoding,
                                                           std::string_view bytes, int index,
                                                           int byteLength) {
    // Passed on, this length would mean the rest of the message.
    if (byteLength == 0) return {};
    const TempString temp =
        StringInternUtility::GetTemporaryStringFromEncoding(encoding, bytes, index, byteLength);
    if (temp.View().empty()) return {};
    if (const auto interned = Base::InternPool::Find(temp)) return *interned;
    const Base::SharedString text = StringInternUtility::CreateStringFromTempString(temp);
    return IsWorthInterning(text) ? Base::InternPool::Intern(text) : text;
  }
};

TIDEWELL_ON_STARTUP(InitializeInputStream::OnRuntimeInitialize);

}  // namespace
}  // namespace Vell::StringInternUtils
