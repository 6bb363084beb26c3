// Keeping a widget's selection and the layer's in step while the layer lags behind.
#include "platform/gtk/selection_sync.h"

#include <gtest/gtest.h>

namespace quillan::platform::gtk {
namespace {

TEST(SelectionSyncTest, LayerSelectionsAreShownWithTheAnchorKept) {
  SelectionSync sync;
  sync.Reset({10, 10});
  // Shift+Left from 10: the layer says [8, 10); the anchor stays at 10.
  EXPECT_EQ(sync.OnLayerSelection(8, 10), (TextSelection{10, 8}));
  EXPECT_EQ(sync.OnLayerSelection(8, 10), std::nullopt) << "shown already";
  EXPECT_EQ(sync.OnLayerSelection(10, 8), std::nullopt) << "the same range either way round";
  EXPECT_EQ(sync.OnLayerSelection(3, 3), (TextSelection{3, 3}));
  // Shift+Right from 3.
  EXPECT_EQ(sync.OnLayerSelection(3, 5), (TextSelection{3, 5}));
}

TEST(SelectionSyncTest, LaggingAnswersDoNotPullADragBack) {
  SelectionSync sync;
  sync.Reset({0, 0});
  EXPECT_TRUE(sync.OnWidgetSelection({2, 3}));
  EXPECT_TRUE(sync.OnWidgetSelection({2, 5}));
  EXPECT_FALSE(sync.OnWidgetSelection({2, 5})) << "no news";
  EXPECT_TRUE(sync.OnWidgetSelection({2, 7}));
  EXPECT_EQ(sync.OnLayerSelection(2, 3), std::nullopt) << "the widget is ahead";
  EXPECT_EQ(sync.OnLayerSelection(2, 5), std::nullopt) << "still ahead";
  EXPECT_EQ(sync.OnLayerSelection(2, 7), std::nullopt) << "caught up: nothing to change";
  EXPECT_EQ(sync.shown(), (TextSelection{2, 7}));
}

TEST(SelectionSyncTest, TheLayersOwnChangeWinsOverPendingReports) {
  SelectionSync sync;
  sync.Reset({0, 0});
  EXPECT_TRUE(sync.OnWidgetSelection({1, 4}));
  // The control changed its selection by itself (a key, select all) before taking the report.
  EXPECT_EQ(sync.OnLayerSelection(0, 9), (TextSelection{0, 9}));
  EXPECT_EQ(sync.OnLayerSelection(1, 4), (TextSelection{1, 4})) << "nothing pending any more";
}

TEST(SelectionSyncTest, ResetForgetsPendingReports) {
  SelectionSync sync;
  EXPECT_TRUE(sync.OnWidgetSelection({1, 2}));
  EXPECT_TRUE(sync.OnWidgetSelection({1, 3}));
  sync.Reset({0, 0});
  EXPECT_EQ(sync.OnLayerSelection(1, 2), (TextSelection{1, 2}));
}

}  // namespace
}  // namespace quillan::platform::gtk
