// The tool's algorithm list (the combo box of its main window) offers every row of the table of
// algorithms, in number order, each item named "算法_" and the constant's name and valued with
// its algorithm number: the list is part of the compiled form resource, so a row added to the
// table must be added there too.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "algorithms/algorithm_table.h"
#include "app/main_window.h"
#include "runtime/runtime_fixture.h"
#include "ui/resource/combo_box_data.h"
#include "ui/resource/form_resource.h"

namespace quillan::app {
namespace {

TEST(AlgorithmList, OffersEveryCipherOfTheTable) {
  const std::optional<ui::FormResource> form = ui::ReadFormResource(
      std::span<const std::uint8_t>(kMainWindowForm, kMainWindowForm_size));
  ASSERT_TRUE(form.has_value());
  const ui::WindowRecord* window = ui::FindWindow(*form, kMainWindow);
  ASSERT_NE(window, nullptr);
  const std::optional<std::size_t> unit = ui::FindUnit(*window, kAlgorithmList);
  ASSERT_TRUE(unit.has_value());
  const ui::ComponentUnit* component = window->units[*unit].component();
  ASSERT_NE(component, nullptr);
  const std::optional<ui::ComboBoxData> list = ui::ReadComboBoxData(component->component_data);
  ASSERT_TRUE(list.has_value());

  ASSERT_EQ(list->item_values.size(), CipherTable().size());
  ASSERT_EQ(list->item_texts.size(), CipherTable().size());
  for (std::size_t i = 0; i < CipherTable().size(); ++i) {
    const CipherDescriptor& row = CipherTable()[i];
    std::string_view name = row.constant;
    if (name.starts_with('_')) name.remove_prefix(1);  // "_3DES" is listed as "3DES"
    EXPECT_EQ(list->item_values[i], static_cast<std::uint32_t>(row.number)) << name;
    EXPECT_EQ(list->item_texts[i], runtime::testing::Gbk("算法_") + std::string(name));
  }
}

}  // namespace
}  // namespace quillan::app
