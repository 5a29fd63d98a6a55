#include "text/utils/reflection_helper.h"

#include <gmock/gmock.h>

#include <map>

#include "platform/modules/module_loader.h"
#include "platform/reflection/describe.h"
#include "support/console_capture.h"
#include "support/modules/counter.h"
#include "support/test_modules.h"

namespace Harbour {

struct Cheat {
  std::string Path;
};

struct Knots {
  explicit operator float() const { return Value; }
  float Value = 0;
};

struct Flag : Reflection::ICloneable {
  std::any Clone() const override { return std::make_shared<Flag>(*this); }
  int Colour = 0;
};

class Vessel {
 public:
  static const Reflection::Description Described;

  virtual ~Vessel() = default;
  virtual std::string Hail(const std::string& whom, int times) = 0;

  int Secret() const { return _secret; }

 private:
  int _secret = 1;
  int _cache = 2;
};

// Comes first among a ship's bases, so that its vessel part lies at an offset.
struct Ballast {
  virtual ~Ballast() = default;
  long Weight = 0;
};

class Ship final : public Ballast, public Vessel {
 public:
  static const Reflection::Description Described;
  static inline int Launched = 0;

  struct Deck {
    explicit Deck(int) {}
  };

  static int Twice(int n) { return 2 * n; }
  std::string Hail(const std::string& whom, int times) override {
    return whom + std::to_string(times);
  }

  float Speed() const { return speed; }
  void SetSpeed(float value) {
    if (value < 0) throw std::invalid_argument("backwards");
    Changes.emplace_back(std::exchange(speed, value), value);
  }

  float Limit() const { return Cap.Value; }
  void SetLimit(float value) { Changes.emplace_back(std::exchange(Cap.Value, value), value); }

  std::string Name;
  const int Masts = 3;
  int Scratch = 0;
  float speed = 0;
  Knots Cap;
  std::shared_ptr<Vessel> Escort;
  std::shared_ptr<Ship> Sister;
  std::vector<std::pair<float, float>> Changes;
};

TIDEWELL_DESCRIBE(Knots).ConvertsTo<float>();
TIDEWELL_DESCRIBE(Flag).NonPublic().Implements<Reflection::ICloneable>();

TIDEWELL_DESCRIBE_PRIVATE(Vessel)
    .With(Cheat{"vessel"})
    .Field("_secret", &Vessel::_secret)
    .NonPublic()
    .With(Reflection::SerializeField())
    .Field("_cache", &Vessel::_cache)
    .NonPublic()
    .Method("Hail", &Vessel::Hail)
    .With(Cheat{"hail"});

TIDEWELL_DESCRIBE_PRIVATE(Ship)
    .Extends<Vessel>()
    .Field("Name", &Ship::Name)
    .Field("Masts", &Ship::Masts)
    .Field("Scratch", &Ship::Scratch)
    .With(Reflection::NonSerialized())
    .Field("speed", &Ship::speed)
    .Field("Cap", &Ship::Cap)
    .Field("Escort", &Ship::Escort)
    .Field("Sister", &Ship::Sister)
    .Field("Launched", &Ship::Launched)
    .Method("Twice", &Ship::Twice)
    .With(Cheat{"twice"})
    .Method("Either", &Ship::Speed)
    .Method("Either", &Ship::SetSpeed)
    .Property("Speed", &Ship::Speed, &Ship::SetSpeed)
    .Property("Limit", &Ship::Limit, &Ship::SetLimit)
    .With(Vell::Utils::MyFieldAttribute{"Cap"});

TIDEWELL_DESCRIBE(Ship::Deck).NestedIn<Ship>();

}  // namespace Harbour

namespace Vell::Utils {
namespace {

using namespace Harbour;
using R = ReflectionHelper;
using Reflection::TypeOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::ThrowsMessage;

template <class Member>
std::vector<std::string> NamesOf(const std::vector<const Member*>& members) {
  std::vector<std::string> names;
  for (const Member* member : members) names.push_back(member->Name());
  return names;
}

TEST(ReflectionHelper, FindsAndNamesTypes) {
  const auto& deck = TypeOf<Ship::Deck>();
  for (const char* name :
       {"Harbour.Ship+Deck", "Harbour.Ship.Deck", "Harbour.Ship+Deck, Assembly-Lumen"}) {
    EXPECT_EQ(R::GetType(name), &deck) << name;
  }
  EXPECT_EQ(R::GetType("Int32"), &TypeOf<int>());
  EXPECT_EQ(R::GetType("Deck"), nullptr);
  EXPECT_EQ(R::GenerateClassNameForType(deck), "Deck");
  EXPECT_EQ(R::GenerateClassNameForType(TypeOf<std::map<std::string, int>>()),
            "Dictionary<String,Int32>");
  EXPECT_EQ(R::GenerateClassNameForType(TypeOf<std::pair<Ship, std::vector<int>>>()),
            "pair<Ship,List`1>");
  EXPECT_TRUE(R::IsPublicRecursive(deck) && R::HasParameterlessConstructor(TypeOf<Ship>()));
  EXPECT_FALSE(R::IsPublicRecursive(TypeOf<Flag>()) || R::HasParameterlessConstructor(deck));
}

TEST(ReflectionHelper, SearchesByBaseAndAttribute) {
  EXPECT_THAT(NamesOf(R::GetAllTypesThatExtend(TypeOf<Vessel>(), false, true)),
              ElementsAre("Ship"));
  EXPECT_THAT(NamesOf(R::GetAllTypesWithAttribute<Cheat>(false, false)), ElementsAre("Vessel"));
  EXPECT_THAT(NamesOf(R::GetAllTypesWithAttribute<Cheat>(false, true)),
              ElementsAre("Vessel", "Ship"));
  EXPECT_THAT(NamesOf(R::GetAllMethodsWithAttribute<Cheat>(false)), ElementsAre("Hail", "Twice"));
  EXPECT_THAT(NamesOf(R::GetAllMethodsWithAttribute<Cheat>(false, R::StaticBindingFlags)),
              ElementsAre("Twice"));
  EXPECT_THAT(NamesOf(R::GetFieldsWithAttribute<Reflection::SerializeField>(TypeOf<Ship>())),
              ElementsAre("_secret"));
  EXPECT_THAT(NamesOf(R::GetAllSerializableFields(TypeOf<Ship>())),
              ElementsAre("Name", "speed", "Cap", "Escort", "Sister", "_secret"));
}

TEST(ReflectionHelper, ReadsWritesAndCallsThroughTheActualType) {
  Ship ship;
  Vessel& vessel = ship;
  const auto escort = std::make_shared<Ship>();
  R::SetFieldValue(vessel, "Name", "Gull");
  R::SetFieldValue(vessel, "_secret", 5);
  R::SetFieldValue(vessel, "Launched", 2);
  R::SetFieldValue(vessel, "Escort", escort);
  EXPECT_EQ(std::tuple(ship.Name, ship.Secret(), Ship::Launched, ship.Escort),
            std::tuple("Gull", 5, 2, escort));
  EXPECT_EQ(std::any_cast<int>(R::GetFieldValue(escort, "_cache")), 2);
  EXPECT_EQ(std::any_cast<std::string>(R::CallMethod(ship, "Hail", {"ho", 2})), "ho2");
  EXPECT_EQ(std::any_cast<int>(R::CallStaticMethod(TypeOf<Ship>(), "Twice", {4})), 8);
}

TEST(ReflectionHelper, WorksOnTheObjectsOfALoadedModule) {
  Testing::TrustTestKey();
  for (const std::string name : {"TestFirst", "TestSecond"}) {
    Modules::VerifiedAssembly(name + ".dll", Testing::ModuleFile(name)).Load();
  }
  const auto counter = R::GetType("TestModules.Counter")->CreateInstance<TestModules::ICounter>();
  R::SetFieldValue(counter, "Step", 10);
  EXPECT_EQ(std::any_cast<int>(R::CallMethod(counter, "Next")), 10);
}

TEST(ReflectionHelper, MisuseRaisesItsErrorAndChangesNothing) {
  Ship ship;
  EXPECT_THAT([&] { R::SetFieldValue(ship, "x", 1); },
              ThrowsMessage<R::FieldNameNotFoundException>(
                  "The requested fieldname (x) not found in type Harbour.Ship"));
  EXPECT_THAT([] { R::CallStaticMethod(TypeOf<Ship>(), "Hail"); },
              ThrowsMessage<R::MethodNotFoundException>(
                  "The requested method name (Hail) not found in type Harbour.Ship"));
  EXPECT_THROW(R::GetFieldValue(ship, "Name", R::StaticBindingFlags),
               R::FieldNameNotFoundException);
  EXPECT_THROW(R::GetFieldValue(nullptr, "Name"), Base::NullReferenceError);
  EXPECT_THROW(R::SetFieldValue(ship, "_secret", 2.5), std::invalid_argument);
  EXPECT_THROW(R::SetFieldValue(ship, "Escort", std::make_shared<Flag>()), std::invalid_argument);
  EXPECT_THROW(R::SetFieldValue(ship, "Masts", 4), Base::InvalidOperationError);
  EXPECT_THROW(R::CallMethod(ship, "Hail", {"ho"}), std::invalid_argument);
  EXPECT_THROW(R::CallMethod(ship, "Hail", {"ho", "twice"}), std::invalid_argument);
  EXPECT_THROW(R::CallMethod(ship, "Either"), Base::InvalidOperationError);
  EXPECT_EQ(std::tuple(ship.Secret(), ship.Masts, ship.Escort), std::tuple(1, 3, nullptr));
}

TEST(ReflectionHelper, CopiesFields) {
  Ship source;
  source.Name = "Gull";
  source.Scratch = 7;
  source.speed = 2;
  source.Sister = std::make_shared<Ship>();
  R::SetFieldValue(source, "_secret", 5);

  Ship serialised, baseOnly, ofType;
  ofType.Escort = source.Sister;
  R::OverwriteSerializedFields(serialised, source,
                               [](const auto& field) { return field.Name() != "speed"; });
  R::OverwriteSerializedFields(baseOnly, source, {}, &TypeOf<Vessel>());
  R::OverwriteFieldsOfType<Vessel>(ofType, source,
                                   [](const Vessel* value) { return value != nullptr; });
  EXPECT_EQ(std::tuple(serialised.Name, serialised.Secret(), serialised.Scratch, serialised.speed),
            std::tuple("Gull", 5, 0, 0));
  EXPECT_EQ(std::tuple(baseOnly.Name, baseOnly.Secret()), std::tuple("", 5));
  EXPECT_EQ(std::tuple(ofType.Name, ofType.Sister, ofType.Escort),
            std::tuple("", source.Sister, source.Sister));

  const Testing::ConsoleCapture console;
  Flag flag;
  R::OverwriteFieldsOfType<int>(flag, source);
  EXPECT_THAT(
      console.Messages(),
      ElementsAre("Tried to clone references between unequal types: Harbour.Flag, Harbour.Ship"));
}

TEST(ReflectionHelper, ClonesAndRewires) {
  const auto flag = std::make_shared<Flag>();
  const auto before = std::make_shared<Ship>();
  const auto after = std::make_shared<Ship>();
  EXPECT_NE(std::any_cast<std::shared_ptr<Flag>>(R::CloneIfPossible(flag)), flag);
  EXPECT_EQ(std::any_cast<std::shared_ptr<Ship>>(R::CloneIfPossible(before)), before);

  Ship ship;
  ship.Escort = ship.Sister = before;
  EXPECT_THROW(R::ChangeReferences(ship, before, flag), std::invalid_argument);
  R::ChangeReferences(ship, after, nullptr);
  EXPECT_TRUE(ship.Escort == before && ship.Sister == before);
  R::ChangeReferences(ship, before, after);
  EXPECT_TRUE(ship.Escort == after && ship.Sister == after);
}

TEST(ReflectionHelper, PushesAFieldChangeThroughItsProperty) {
  Ship ship;
  R::SetPropertyForFieldValue(ship, "speed", {}, 2.0f);
  R::SetPropertyForFieldValue(ship, "speed", 1, 2);
  EXPECT_THAT(ship.Changes, IsEmpty());

  R::SetPropertyForFieldValue(ship, "speed", 1.0f, 2.0f);
  R::SetPropertyForFieldValue(ship, "Cap", Knots{3}, Knots{4});
  EXPECT_THAT(ship.Changes, ElementsAre(Pair(1, 2), Pair(3, 4)));

  const Testing::ConsoleCapture console;
  R::SetPropertyForFieldValue(ship, "speed", 2.0f, -1.0f);
  EXPECT_EQ(ship.speed, -1);
  EXPECT_THAT(console.Messages(), ElementsAre("Exception Speed\nbackwards\n"));
}

}  // namespace
}  // namespace Vell::Utils
