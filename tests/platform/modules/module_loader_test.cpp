#include "platform/modules/module_loader.h"

#include <gmock/gmock.h>

#include "platform/base/errors.h"
#include "platform/reflection/type.h"
#include "support/modules/counter.h"
#include "support/test_modules.h"

namespace Modules {
namespace {

using Reflection::Assembly;
using testing::HasSubstr;
using Testing::ModuleFile;
using Testing::ModuleImage;
using Testing::Signed;
using enum HomologousImageMode;
using enum LoadImageErrorCode;

class ModuleLoaderTest : public testing::Test {
 protected:
  ModuleLoaderTest() { Testing::TrustTestKey(); }

  static const Assembly& Load(const std::string& name) {
    return VerifiedAssembly(name + ".dll", ModuleFile(name)).Load();
  }

  static LoadImageErrorCode Check(std::string_view fileName, std::string_view listing,
                                  HomologousImageMode mode) {
    return LoadMetadataForAOTAssembly(fileName, Signed(SignedKind::Metadata, fileName, listing),
                                      mode);
  }

  static auto FailsWith(const char* reason) {
    return testing::ThrowsMessage<Base::ApplicationError>(HasSubstr(reason));
  }
};

TEST_F(ModuleLoaderTest, ALaterModuleLinksAgainstAnEarlierOneAndARetryChangesNothing) {
  EXPECT_THAT([] { Load("TestSecond"); }, FailsWith("TestFirst"));
  EXPECT_EQ(Assembly::Find("TestSecond"), nullptr);

  EXPECT_STREQ(Load("TestFirst").Attribute<TestModules::Motto>().value().Text, "first come");
  const auto counter = Load("TestSecond").Types().at(0)->CreateInstance<TestModules::ICounter>();
  EXPECT_EQ(counter->Next(), 1);

  Load("TestFirst");
  EXPECT_EQ(Load("TestSecond").Types().size(), 1u);
  EXPECT_EQ(counter->Next(), 2);
}

TEST_F(ModuleLoaderTest, NothingLoadsWithoutItsOwnSignature) {
  const std::string image = ModuleImage("TestFirst");
  std::string altered = ModuleFile("TestFirst");
  altered.back() ^= 1;
  for (const std::string& file :
       {std::string(), image, altered, Signed(SignedKind::Assembly, "Other.dll", image),
        Signed(SignedKind::Metadata, "TestFirst.dll", image)}) {
    EXPECT_THAT([&] { VerifiedAssembly("TestFirst.dll", file).Load(); },
                FailsWith("it is not signed by the key in public.pem."));
  }
  EXPECT_EQ(Assembly::Find("TestFirst"), nullptr);
}

TEST_F(ModuleLoaderTest, RefusesWhatIsNoModuleOrWhoseNameIsTaken) {
  const auto loading = [](std::string fileName, std::string image) {
    return
        [=] { VerifiedAssembly(fileName, Signed(SignedKind::Assembly, fileName, image)).Load(); };
  };
  EXPECT_THAT(loading("Text.dll", std::string(100, 'x')),
              FailsWith("Could not load Text.dll: invalid ELF"));
  EXPECT_THAT(loading("Stepwell.dll", ModuleImage("TestFirst")), FailsWith("already loaded"));
  Load("TestFirst");
  EXPECT_THAT(loading("TestFirst.dll", ModuleImage("TestSecond")), FailsWith("already loaded"));
}

TEST_F(ModuleLoaderTest, MetadataIsHeldAgainstTheRunningAssembly) {
  const std::string exact = MetadataOf(*Assembly::Find("Stepwell"));
  ASSERT_THAT(exact, HasSubstr("TriggerTransition"));
  const std::string more = exact + "_Z5Extrav\n";
  const std::string less = exact.substr(0, exact.rfind("_Z"));
  Load("TestFirst");

  EXPECT_EQ(Check("Stepwell.dll", more, Consistent), BAD_IMAGE);
  EXPECT_EQ(Check("Stepwell.dll", less, SuperSet), BAD_IMAGE);
  EXPECT_EQ(Check("Stepwell.dll", "no listing", SuperSet), BAD_IMAGE);
  EXPECT_EQ(LoadMetadataForAOTAssembly("Stepwell.dll", exact, SuperSet), BAD_IMAGE);
  EXPECT_EQ(Check("Stepwell.dll", "tidewell-exports 2\n", SuperSet), NOT_IMPLEMENT);
  EXPECT_EQ(Check("Nowhere.dll", exact, SuperSet), AOT_ASSEMBLY_NOT_FIND);
  EXPECT_EQ(Check("TestFirst.dll", exact, SuperSet), HOMOLOGOUS_ONLY_SUPPORT_AOT_ASSEMBLY);
  EXPECT_EQ(Check("Stepwell.dll", exact, HomologousImageMode{2}), INVALID_HOMOLOGOUS_MODE);

  EXPECT_EQ(Check("HotUpdate.dll", MetadataOf(*Assembly::Find("HotUpdate")), Consistent), OK);
  EXPECT_EQ(Check("Stepwell.dll", more, SuperSet), OK);
  EXPECT_EQ(Check("Stepwell.dll", more, SuperSet), OK);
  EXPECT_EQ(Check("Stepwell.dll", exact, SuperSet), HOMOLOGOUS_ASSEMBLY_HAS_LOADED);
}

}  // namespace
}  // namespace Modules
