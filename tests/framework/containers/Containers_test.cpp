/*
 * Checks three small containers: tuples with a text form and a hash, a dictionary with two keys,
 * and a tree whose nodes know their parent. A triple derives from a pair, so it can be used where
 * a pair is expected. The tree is walked by a handler that decides at each node whether to go
 * deeper.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "framework/containers/MultiKeyDictionary.h"
#include "framework/containers/TreeNode.h"
#include "framework/containers/Tuple.h"

using Orlo::Core::MultiKeyDictionary;
using Orlo::Core::Tuple;

TEST(Tuple, TextFormsJoinMembersWithTheBar) {
    auto pair = Tuple<std::string, int>::Create("a", 1);
    auto triple = Tuple<int, double, bool>::Creat(7, 2.5, true);
    auto quad = Tuple<std::string, int, std::string, float>::Creat("x", -2, "", 0.1f);
    EXPECT_EQ(pair.ToString(), "a|1");
    EXPECT_EQ(triple.ToString(), "7|2.5|True");
    // An empty string still takes its place between two bars, and the float prints as 0.1, without
    // the extra digits it would show as a double.
    EXPECT_EQ(quad.ToString(), "x|-2||0.1");
    // The text form is virtual: a triple seen as a pair still prints all three.
    const Tuple<int, double>& asPair = triple;
    EXPECT_EQ(asPair.ToString(), "7|2.5|True");
    EXPECT_EQ((Tuple<int, int>::SEPARATOR), static_cast<char>(124));
}

TEST(Tuple, HashIsTheXorOfTheMembersHashes) {
    Tuple<std::string, int, int> t("k", 3, 9);
    // Xor ignores order, so ("k", 3, 9) and ("k", 9, 3) share a hash, and a hashed set needs
    // equality to tell them apart.
    const std::size_t expected = std::hash<std::string>{}("k") ^ std::hash<int>{}(3) ^ std::hash<int>{}(9);
    EXPECT_EQ(t.GetHashCode(), expected);
    EXPECT_EQ((std::hash<Tuple<std::string, int, int>>{}(t)), expected);

    t.SetSecond(4);
    t.SetThird(5);
    EXPECT_EQ(t.Second(), 4);
    EXPECT_EQ(t.Third(), 5);
    std::unordered_set<Tuple<std::string, int>> set;
    set.insert({"a", 1});
    set.insert({"a", 1});
    set.insert({"a", 2});
    EXPECT_EQ(set.size(), 2u);
}

TEST(MultiKeyDictionary, IndexerCreatesInnerMapsAndContainsKeyNeedsBothKeys) {
    MultiKeyDictionary<std::string, int, std::string> dict;
    EXPECT_FALSE(dict.ContainsKey("a", 1));
    EXPECT_FALSE(dict.ContainsKey("a"));  // asking does not create
    // Indexing creates the inner map, so the key exists from here on though the map is empty: the
    // one-key question says yes, the two-key one still no.
    auto& inner = dict["a"];
    EXPECT_TRUE(inner.empty());
    EXPECT_TRUE(dict.ContainsKey("a"));
    EXPECT_FALSE(dict.ContainsKey("a", 1));
    dict["a"][1] = "one";
    dict["b"][1] = "uno";
    EXPECT_TRUE(dict.ContainsKey("a", 1));
    EXPECT_FALSE(dict.ContainsKey("a", 2));
    EXPECT_EQ(dict["b"][1], "uno");
    EXPECT_EQ(dict.Count(), 2u);
}

TEST(TreeNode, LevelsLeavesAndChildLookup) {
    IMGUITreeView::TreeNode<std::string> root("root");
    // These references are used after more children are added, so adding must not move existing
    // nodes.
    auto& a = root.AddChild("a");
    auto& b = root.AddChild("b");
    auto& a1 = a.AddChild("a1");
    EXPECT_TRUE(root.IsRoot());
    EXPECT_FALSE(a.IsRoot());
    EXPECT_EQ(root.Level(), 0);
    EXPECT_EQ(a1.Level(), 2);
    EXPECT_EQ(a1.Parent(), &a);
    EXPECT_TRUE(b.IsLeaf());
    EXPECT_FALSE(a.IsLeaf());
    EXPECT_EQ(root.Count(), 2u);
    EXPECT_EQ(&root[1], &b);
    EXPECT_THROW(root[2], std::out_of_range);
    EXPECT_EQ(root.FindInChildren("b"), &b);
    EXPECT_EQ(root.FindInChildren("a1"), nullptr);  // direct children only
    EXPECT_TRUE(root.HasChild("a"));

    // Passing a parent to the constructor links upwards only: the level is a1's 2 plus 1, but a1
    // does not list the node and so cannot remove it.
    IMGUITreeView::TreeNode<std::string> detached("d", &a1);
    EXPECT_EQ(detached.Level(), 3);
    EXPECT_EQ(a1.Count(), 0u);
    EXPECT_FALSE(a1.RemoveChild(detached));

    EXPECT_TRUE(root.RemoveChild(a));
    EXPECT_EQ(root.Count(), 1u);
    EXPECT_FALSE(root.HasChild("a"));
    root.Clear();
    EXPECT_TRUE(root.IsLeaf());
}

TEST(TreeNode, TraverseDescendsOnlyWhereTheHandlerSaysSo) {
    IMGUITreeView::TreeNode<int> root(0);
    auto& one = root.AddChild(1);
    one.AddChild(11);
    one.AddChild(12);
    auto& two = root.AddChild(2);
    two.AddChild(21);

    std::vector<int> all;
    // A parent comes before its children, and each child's subtree is finished before the next
    // child. The handler's parameter type picks the form: the data here, the node itself below.
    root.Traverse([&](const int& data) {
        all.push_back(data);
        return true;
    });
    EXPECT_EQ(all, (std::vector<int>{0, 1, 11, 12, 2, 21}));

    std::vector<int> pruned;
    root.Traverse([&](IMGUITreeView::TreeNode<int>& node) {
        pruned.push_back(node.Data());
        // False skips 11 and 12 but not the sibling 2, whose child 21 is still reached.
        return node.Data() != 1;  // do not enter 1's subtree
    });
    EXPECT_EQ(pruned, (std::vector<int>{0, 1, 2, 21}));
}
