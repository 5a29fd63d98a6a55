/*
 * Covers what a game holds after a request: single handles, the collections that own them, and the
 * factory that makes and counts instances. Handles and clones are released in various orders, and
 * most tests end by checking that nothing is held, so a reference dropped twice or not at all
 * shows up there. Destroyed nodes go only with the next step of the engine, hence the Step()
 * between a release and a look at the scene.
 */
#include "assets_fixture.h"
#include "content/assets/memory/memory_monitors.h"
#include "platform/base/errors.h"
#include "platform/engine/scene.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using testing::EndsWith;
using testing::ThrowsMessage;

class Handles : public AssetsTest {
 protected:
  Handles() { Start(); }

  std::int64_t CountedTrees() {
    // The usage also includes loaded bundles. The integer division drops their share, which works
    // as long as it is less than one tree.
    return AssetMemoryMonitor().AllocationMonitor().CurrentMemoryUsage() / TreeCloneSize;
  }
};

TEST_F(Handles, EachReleasesItsOwnReferenceOnce) {
  // A key that is asked for twice gives two handles, each with a reference of its own.
  const auto handles = Get({"Bark", "Bark"})["Bark"];
  handles.at(0)->Release();
  // The second release must do nothing; otherwise it would take the reference that belongs to the
  // other handle.
  handles.at(0)->Release();

  EXPECT_FALSE(handles[0]->IsValid());
  EXPECT_EQ(handles[0]->Name(), "<INVALID RESOURCE>");
  EXPECT_EQ(handles.at(1)->Name(), "Bark");
  // "Bark" is a texture and not an instance in the scene, so there is nothing to clone.
  EXPECT_EQ(handles[1]->Clone(), nullptr);
  handles[1]->Release();
  ExpectNothingHeld();
}

TEST_F(Handles, InstancesComeUnderTheirParentInTheStateAskedFor) {
  const auto parent = Engine::SceneNode::Create("Wood");
  for (const bool active : {true, false}) {
    AssetRequestInitData data = AsInstance(parent);
    data.ActiveStateForAssetsToSetOnComplete = active;
    const auto assets = Get({"Tree", "Bark"}, data);
    const auto tree = assets.GetFirst("Tree")->GO();

    EXPECT_EQ(tree->Name(), "Tree");
    EXPECT_EQ(tree->Parent(), parent.get());
    EXPECT_EQ(tree->ActiveInHierarchy(), active);
    // Asking for instances does not fail for an asset that cannot be one; it simply has no node.
    EXPECT_EQ(assets.GetFirst("Bark")->GO(), nullptr);
    assets.ReleaseAll();
    EXPECT_TRUE(assets.IsNullOrEmpty());
    content.Step();
    EXPECT_FALSE(tree->IsAlive());
  }
  ExpectNothingHeld();
}

TEST_F(Handles, ClonesJoinTheCollectionEvenWhileItIsWalked) {
  const auto parent = Engine::SceneNode::Create("Wood");
  const auto assets = Get({"Tree"}, AsInstance(parent));
  // Each Clone(3) adds three handles to the very list being walked. The walk must neither break
  // nor visit the new ones, and the parent ends up with 1 + 3 = 4 children.
  for (const auto& [key, handles] : assets) {
    for (const auto& handle : handles) EXPECT_EQ(handle->Clone(3).size(), 3u);
  }
  EXPECT_EQ(parent->Children().size(), 4u);

  // Index 3 is the last clone, which shows that clones are appended after the original. Releasing
  // it takes away that node alone.
  assets["Tree"].at(3)->Release();
  content.Step();
  EXPECT_EQ(parent->Children().size(), 3u);
  assets.ReleaseAll();
  ExpectNothingHeld();
  EXPECT_THAT(parent->Children(), IsEmpty());
}

TEST_F(Handles, KeepingOneNeedsTheExactCaseUnlikeEveryLookUp) {
  const auto assets = Get({"a", "Bark", "Bark"});
  // Look-ups ignore case, but an absent key is answered in two ways: TryGetValue() gives nothing
  // and the index operator throws.
  EXPECT_TRUE(assets.ContainsKey("BARK"));
  EXPECT_FALSE(assets.TryGetValue("b"));
  EXPECT_THROW(assets["b"], std::out_of_range);

  const auto kept = assets.GetOneHandleAndReleaseAllOthers("Bark");
  EXPECT_EQ(kept, assets.GetFirst("Bark"));
  EXPECT_TRUE(kept->IsValid());
  EXPECT_FALSE(assets["Bark"].at(1)->IsValid() || assets.GetFirst("a")->IsValid());

  // The case does not match, so no handle is spared: the one kept before is released too, and null
  // is returned.
  EXPECT_EQ(assets.GetOneHandleAndReleaseAllOthers("bark"), nullptr);
  ExpectNothingHeld();
}

// A key with a typo, or bytes read as a texture, must not leave the game with a null to follow.
TEST_F(Handles, AskingForAnAssetThatIsNotThereOrOfAnotherTypeSaysWhatWasFound) {
  const auto assets = Get({"a", "Bark"});
  EXPECT_EQ(assets.GetResource<Engine::Texture>("bark"), assets.GetFirst("Bark")->Resource());
  EXPECT_EQ(assets.GetResource<Engine::TextAsset>("a")->Bytes(), "a");

  EXPECT_EQ(assets.GetFirst("Brak"), nullptr);
  EXPECT_THAT([&] { assets.GetResource<Engine::Texture>("Brak"); },
              ThrowsMessage<std::out_of_range>(
                  R"(The collection has no asset "Brak" to give as Engine.Texture; its keys are )"
                  R"("a", "Bark".)"));

  Logged().clear();
  // Resource() answers a wrong type with null and a log entry, whereas GetResource() and Require()
  // throw.
  EXPECT_EQ(assets.GetFirst("a")->Resource<Engine::Texture>(), nullptr);
  EXPECT_THAT(Logged(),
              ElementsAre(HasSubstr(
                  R"(The asset "{Key}" is {Found}, not the {Asked} that was asked for)")));
  // The entry holds the message with its placeholders, followed by the values, separated by bars.
  // That is why the two checks look at its two ends.
  EXPECT_THAT(Logged(), ElementsAre(EndsWith(
                            R"(|a|Engine.TextAsset|Engine.Texture| Give it "Type": "Texture" in )"
                            "the content manifest.")));
  EXPECT_THAT([&] { assets.GetResource<Engine::Texture>("a"); },
              ThrowsMessage<std::bad_cast>(
                  R"(The asset "a" was asked for as Engine.Texture, but it is Engine.TextAsset. )"
                  R"(Give it "Type": "Texture" in the content manifest.)"));
  // No advice about the manifest here, unlike above, where a text asset was asked for as a
  // texture.
  EXPECT_THAT([&] { assets.GetResource<Engine::TextAsset>("Bark"); },
              ThrowsMessage<std::bad_cast>(R"(The asset "Bark" was asked for as )"
                                           "Engine.TextAsset, but it is Engine.Texture."));

  // The handle is held on its own, so that it can still name its key after the release.
  const auto a = assets.GetFirst("a");
  a->Release();
  EXPECT_THAT([&] { a->Require<Engine::TextAsset>(); },
              ThrowsMessage<std::bad_cast>(R"(The asset "a" was asked for as Engine.TextAsset, )"
                                           "but it has been released."));
  assets.ReleaseAll();
  EXPECT_THAT([&] { assets.GetResource<Engine::TextAsset>("a"); },
              ThrowsMessage<std::out_of_range>(HasSubstr("; it is empty.")));
  ExpectNothingHeld();
}

TEST_F(Handles, MergedCollectionsBecomeOneThatOwnsEveryHandle) {
  ResourceCollection first = Get({"Tree", "a"}, AsInstance());
  ResourceCollection second = ResourceCollection::Empty();
  ResourceCollection third = Get({"b", "Tree"}, AsInstance());
  const auto oldest = first.GetFirst("Tree");

  // Afterwards all four variables stand for the same collection, which is why `second` shows the
  // keys of the others and releasing `first` empties `merged`.
  const auto merged = ResourceCollection::MergeCollections(first, second, third);
  // A clone made after the merge joins the merged collection. It is the third "Tree", after the
  // oldest and the one from `third`.
  oldest->Clone();

  EXPECT_THAT(second.Keys(), ElementsAre("Tree", "a", "b"));
  EXPECT_THAT(third["Tree"], ElementsAre(oldest, testing::_, testing::_));
  // `second` began as an empty collection and was filled by the merge; that must not show in a
  // newly made empty one.
  EXPECT_EQ(ResourceCollection::Empty().Count(), 0);
  first.ReleaseAll();
  EXPECT_EQ(merged.Count(), 0);
  ExpectNothingHeld();
}

TEST_F(Handles, TheFactoryCountsInstancesWhateverBecomesOfThem) {
  IAllocationMonitor& monitor = factory->AllocationMonitor();
  const auto assets = Get({"Tree"}, AsInstance());
  const auto renamed = factory->CloneInstance(assets.GetFirst("Tree")->GO(), nullptr);
  const auto destroyed = factory->CloneInstance(renamed, nullptr);
  EXPECT_EQ(destroyed->Name(), "Tree");
  // One tree from the request and two made directly by the factory, which no collection owns.
  EXPECT_EQ(CountedTrees(), 3);
  EXPECT_TRUE(monitor.IsFull());
  // A limit equal to the usage is not yet full: there is room for 0 more bytes, but not for 1.
  monitor.SetSoftMemoryLimit(monitor.CurrentMemoryUsage());
  EXPECT_TRUE(!monitor.IsFull() && monitor.HasFreeSpace(0) && !monitor.HasFreeSpace(1));

  assets.ReleaseAll();
  EXPECT_GT(monitor.CurrentMemoryUsage(), 2 * TreeCloneSize) << "The clones keep the bundles.";
  renamed->SetName("Oak");
  destroyed->Destroy();
  content.Step();
  // One clone has another name, one is already destroyed, and one is released twice. Each must be
  // taken off the count exactly once, so the factory cannot go by the name or by the node being
  // alive.
  for (const auto& clone : {renamed, destroyed, renamed}) factory->ReleaseInstance(clone);
  ExpectNothingHeld();
}

TEST(AllocationMonitors, KeepTheLimitTheyAreGivenAndOnlyOneThatCountsTakesItsSetting) {
  AllocationMonitor counting(AllocationMonitorType::All);
  NullAllocationMonitor null;
  for (const auto& [monitor, setting] :
       {std::pair<IAllocationMonitor*, std::int64_t>(&counting, 7), {&null, 5}}) {
    // The two setters differ: this one is kept by both monitors, while SetSoftMemoryLimit()
    // changes only the one that counts. The null monitor therefore stays at 5.
    monitor->SoftMemoryLimit(5);
    EXPECT_EQ(monitor->SoftMemoryLimit(), 5) << Base::Format("{0}", monitor->MonitorType());
    monitor->SetSoftMemoryLimit(7);
    EXPECT_EQ(monitor->SoftMemoryLimit(), setting) << Base::Format("{0}", monitor->MonitorType());
  }
  counting.MemoryAllocated("a", 8);
  // With 8 bytes against a limit of 7 there is not even room for 0 more.
  EXPECT_TRUE(counting.IsFull() && !counting.HasFreeSpace(0));
  EXPECT_TRUE(!null.IsFull() && null.HasFreeSpace(100) && null.CurrentMemoryUsage() == 0);
}

TEST_F(Handles, TheFactoryClonesAndDestroysAStrangerWithoutCountingIt) {
  const auto stranger = Engine::SceneNode::Create("Tree");
  const auto clone = factory->CloneInstance(stranger, nullptr);
  EXPECT_EQ(clone->Name(), "Tree");
  // The factory did not make this node, so it logs that it has no handle for it, and clones it all
  // the same.
  EXPECT_THAT(Logged(), ElementsAre("Assets: Failed trying to handle for SceneNode: {name}|Tree"));

  factory->ReleaseInstance(clone);
  factory->ReleaseInstance(stranger);
  ExpectNothingHeld();

  Vantory::SetInstanceProvider(nullptr);
  // The monitor is reached through the instance provider, so without one there is no count to
  // read.
  EXPECT_THROW(CountedTrees(), Base::NullReferenceError);
}

}  // namespace
}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
