/*
 * Checks how path texts are normalised, split and compared, and how a builder turns paths into
 * linked nodes. AddPath and RemovePath only queue their work; Build applies it, removals first,
 * and returns the root, after which PathNodeMapping finds nodes by path. A node's path comes from
 * the components of a path and can differ from its normalised text, which is why several texts may
 * lead to one node.
 */
#include <gmock/gmock.h>

#include "debugmenu/model/path_tree_builder.h"

namespace Vell::Debugging::Menu {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using Builder = PathTreeBuilder<int>;

// Sorted, so that the expectations do not depend on the order of the mapping.
std::vector<std::string> MappedPaths(const Builder& builder) {
  std::vector<std::string> paths;
  for (const auto& [path, node] : builder.PathNodeMapping()) paths.push_back(path.ToString());
  std::ranges::sort(paths);
  return paths;
}

TEST(PathString, NormalisesInASinglePass) {
  // Each pair of separators becomes one, and the result is not looked at again: "a///b" and
  // "a////b" both end as "/a//b", while "a///" shrinks to "a//", loses one more at its end and
  // becomes "/a/". Null gives the root, as blank text does.
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "/"},   {"   ", "/"},         {"//", "/"},        {"\\", "/"},
      {"a", "/a"},      {"a/b/", "/a/b"},     {" /a/b ", "/a/b"}, {"\\a\\b", "/a/b"},
      {"a//b", "/a/b"}, {"///a", "//a"},      {"a///b", "/a//b"}, {"a////b", "/a//b"},
      {"a///", "/a/"},  {" a / b ", "/a / b"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(PathString(text).StringValue(), expected);
  // Blanks that end the text once its last separator has gone go too, and so does a separator that
  // they uncover; a separator that the pass leaves stays.
  const std::pair<const char*, const char*> blankEnded[] = {
      {"/a / ", "/a"},   {"a/b\t/", "/a/b"}, {"a/b\u3000/", "/a/b"}, {"a/\u00a0/", "/a"},
      {"a / / /", "/a"}, {"a// /", "/a"},    {"a ///", "/a /"},      {"a/// /", "/a/"}};
  for (const auto& [text, expected] : blankEnded) {
    EXPECT_EQ(PathString(text).StringValue(), expected) << text;
  }

  PathString path = "a///b";
  // The empty piece inside "/a//b" is no component. After SetStringValue the components must
  // follow the new text, whose inner blanks are kept.
  EXPECT_THAT(path.Components(), ElementsAre("a", "b"));
  path.SetStringValue("c / d");
  EXPECT_THAT(path.Components(), ElementsAre("c ", " d"));
}

TEST(PathString, ComparesComponentByComponent) {
  using enum PathString::PartialComparisonResult;
  // Whole components are compared, so "/ab" has nothing in common with "/a". Larger means that the
  // other path has more components, even if none match; Full means that all of the other's
  // components lead this one, as in "/a///b", whose text still differs from "/a/b".
  const std::tuple<PathString, PathString, PathString::PartialComparisonResult> cases[] = {
      {"/", "/", Identical},       {"/", "/a", Empty},       {"/a", "/", Empty},
      {"/x", "/a/b", Larger},      {"/b/c", "/a", None},     {"/ab", "/a", None},
      {"/a/c/d", "/a/b", Partial}, {"/a/b/c", "/a/b", Full}, {"/a///b", "/a/b", Full}};
  for (const auto& [path, other, expected] : cases) {
    EXPECT_EQ(path.PartialCompare(other), expected) << path.ToString() << ' ' << other.ToString();
  }
}

TEST(PathTreeBuilder, MakesTheNodesAboveAPathAndAppliesRemovalsFirst) {
  Builder builder = Builder::Builder();
  // The removal is queued last but applied first, so "/a/b" survives with its 1.
  const auto root = builder.AddPath("/a/b", 1).AddPath("/", 2).RemovePath("/a/b").Build();
  EXPECT_THAT(MappedPaths(builder), ElementsAre("/", "/a", "/a/b"));
  const auto leaf = builder.PathNodeMapping().at("/a/b");
  EXPECT_EQ(leaf->Name(), "b");
  EXPECT_EQ(leaf->Data(), 1);
  // Nobody gave "/a" data, so it holds a value-initialised int.
  EXPECT_EQ(leaf->Parent()->Data(), 0);
  EXPECT_EQ(leaf->Parent()->Parent(), root);
  EXPECT_EQ(root->Data(), 2);

  builder.Clear();
  EXPECT_NE(builder.Build(), root);
}

TEST(PathTreeBuilder, PrunesChildlessAncestorsAndLeavesDescendantsMapped) {
  Builder builder = Builder::Builder();
  builder.AddPath("/a", 1).AddPath("/a/b", 2).AddPath("/x/y", 3).Build();
  // Without "/a/b" the node "/a" is childless and goes too, although it has data. Removing "/x"
  // takes it off the root but leaves "/x/y" mapped, so the root is a leaf while two paths remain.
  // The root itself cannot be removed.
  EXPECT_TRUE(builder.RemovePath("/a/b").RemovePath("/x").RemovePath("/").Build()->IsLeaf());
  EXPECT_THAT(MappedPaths(builder), ElementsAre("/", "/x/y"));
  builder.RemovePath("/x/y").Build();
  EXPECT_THAT(MappedPaths(builder), ElementsAre("/"));
}

TEST(PathTreeBuilder, PruningLeavesANewNodeOfAnOldPathInPlace) {
  Builder builder = Builder::Builder();
  builder.AddPath("/a/b", 1).Build();
  builder.RemovePath("/a").Build();
  const auto root = builder.AddPath("/a/d", 2).Build();
  // By now "/a" has been removed and made anew for "/a/d". Pruning must tell the new node from the
  // old one of the same path, or "/a/d" would lose its place under the root.
  builder.RemovePath("/a/b").Build();
  EXPECT_THAT(MappedPaths(builder), ElementsAre("/", "/a", "/a/d"));
  const auto a = builder.PathNodeMapping().at("/a");
  EXPECT_EQ(a->Parent(), root);
  EXPECT_THAT(root->Children(), Contains(a));
  EXPECT_EQ(builder.PathNodeMapping().at("/a/d")->Parent(), a);
}

// Several paths may share a node, which is the one of their components.
TEST(PathTreeBuilder, PutsAPathsDataOnTheNodeOfItsComponents) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b", "/a/b"},      {"/a///b", "/a/b"},
      {"a///", "/a"},        {"/////", "/"},
      {"/a ///", "/a"},      {"/a / \u3000///", "/a"},
      {"/a /b", "/a /b"},    {"/a/\u00a0/b", "/a/\u00a0/b"},
      {"/a / /b", "/a / /b"}};
  for (const auto& [text, node] : cases) {
    Builder builder = Builder::Builder();
    const PathString path(text);
    std::string nodePath;
    Builder::NodePathOf(path, nodePath);
    EXPECT_EQ(nodePath, node) << text;
    builder.AddPath(path, 1).Build();
    ASSERT_TRUE(builder.PathNodeMapping().contains(nodePath)) << text;
    EXPECT_EQ(builder.PathNodeMapping().at(nodePath)->Data(), 1) << text;
  }
}

TEST(PathNode, AChildHasOneParent) {
  const auto first = std::make_shared<PathNode<int>>(PathString("/a"));
  const auto second = std::make_shared<PathNode<int>>(PathString("/b"));
  const auto child = std::make_shared<PathNode<int>>(PathString("/a/c"));
  first->AddChild(child);
  // Takes the child away from its first parent; adding it once more must not list it twice.
  second->AddChild(child);
  second->AddChild(child);
  EXPECT_TRUE(first->IsLeaf());
  EXPECT_THAT(second->Children(), ElementsAre(child));
  EXPECT_EQ(child->Parent(), second);
}

TEST(PathTreeBuilder, ABlankComponentMakesNoCycle) {
  Builder builder = Builder::Builder();
  // A blank component added to "/a" normalises back to "/a". A node looked up by that text would
  // become its own parent.
  const auto root = builder.AddPath("/a/ /b", 1).AddPath("/ /c", 2).Build();
  EXPECT_TRUE(root->IsRoot());
  EXPECT_EQ(builder.PathNodeMapping().at("/a")->Parent(), root);
  EXPECT_EQ(builder.PathNodeMapping().at("/a")->Children().size(), 1);
}

}  // namespace
}  // namespace Vell::Debugging::Menu
