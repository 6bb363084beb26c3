/*
 * Runs the combo box control: the window procedure builds a ComboBoxState from the creation style
 * on WM_NCCREATE and stores it as the window's data, and every later message gets a Combo that
 * bundles that state, the current window style and an empty ControlNotices. Handle dispatches the
 * message to helpers that change the item list, the current index, the dropped flag and, for the
 * editable kinds, the field's EditBuffer. Each helper records redraws (Show) and parent
 * notifications (Tell) on the notices, and ComboBoxControlProc passes them to Send only after
 * Handle returns. For the drop-down kinds the window is held at its closed height, and any other
 * height it is given is kept as the dropped height.
 */
#include "platform/controls/combo_box_control.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/control_messages.h"
#include "platform/controls/control_notices.h"
#include "platform/controls/edit_buffer.h"
#include "platform/controls/gbk_characters.h"
#include "platform/focus.h"
#include "platform/layer_state.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace quillan::platform {
namespace {

using controls::ControlNotices;
using controls::EditBuffer;

// The frame around the closed field: its height is the field's item height and this.
constexpr int kFieldFrameHeight = 6;
// SetItemHeight refuses any height above this, or zero or below, with CB_ERR.
constexpr int kMaxItemHeight = 32767;

// Per-window state, owned by the window once OnNcCreate hands it to SetWindowData; `kind` holds
// only the kCbsKindMask bits of the creation style.
struct ComboBoxState final : WindowData {
  struct Item {
    std::string text;
    LParam data = 0;
  };

  explicit ComboBoxState(std::uint32_t kind_style) : kind(kind_style) {}

  // Every kind except the drop-down list has an edit field, and every kind except the simple one
  // has a list that opens and closes.
  bool editable() const { return kind != kCbsDropDownList; }
  bool drops_down() const { return kind != kCbsSimple; }
  // For example, a field height of 18 gives a closed window height of 24.
  int closed_height() const { return field_height + kFieldFrameHeight; }
  // True only for 0 to size - 1, so -1 and every other negative index fail.
  bool valid(LParam index) const {
    return index >= 0 && static_cast<std::size_t>(index) < items.size();
  }

  std::uint32_t kind;
  std::vector<Item> items;
  // InsertItem and DeleteItem shift this so that it keeps naming the same item.
  int current = -1;
  bool dropped = false;
  int field_height = kComboBoxDefaultItemHeight;
  int item_height = kComboBoxDefaultItemHeight;
  // The creation height, or the last height given to the window that differed from the closed
  // height; PageStep takes its page size from it.
  int dropped_height = 0;
  // The editable kinds' field: its text and selection.
  EditBuffer content{/*multi_line=*/false};
  // Byte limit on the field text, checked by EditContent and set by kCbLimitText.
  std::size_t limit = kEditMaxText;
  // The first byte of a double-byte character typed as two WM_CHAR messages.
  unsigned char pending_lead = 0;
};

// One message being handled: the control, its state and styles, and what it has to tell.
struct Combo {
  // `style` is read fresh for every message, so a change to kCbsSort applies to the next
  // kCbAddString; `notices` collects what Handle's helpers report.
  Hwnd hwnd;
  ComboBoxState& state;
  std::uint32_t style;
  ControlNotices notices;
};

// Index arguments travel as 32-bit values in Win32; -1 arrives as 0xFFFFFFFF too.
LParam IndexArg(WParam value) { return static_cast<std::int32_t>(value); }

// A lead byte waiting for its trail byte is dropped when the field or the current item
// changes under it.
void ShowContent(Combo& combo) {
  // The text and the selection are both marked changed so that the field is redrawn in full.
  combo.state.pending_lead = 0;
  combo.notices.Show(WindowChange::kText);
  combo.notices.Show(WindowChange::kSelection);
}

// The editable field shows the current item's text, selected, whenever the current item
// changes.
void SetCurrent(Combo& combo, int index, bool by_user) {
  ComboBoxState& state = combo.state;
  // Setting the same index again reports nothing and leaves the field's text, even if it has been
  // edited, as it is.
  if (index == state.current) return;
  state.current = index;
  state.pending_lead = 0;
  if (state.editable()) {
    // Index -1 empties the field; selecting the whole text means the next typed character replaces
    // it.
    state.content.SetText(index >= 0 ? state.items[index].text : std::string());
    state.content.Select(0, state.content.size());
    ShowContent(combo);
  }
  combo.notices.Show(WindowChange::kCurrentItem);
  // Only user actions send CBN_SELCHANGE; kCbSetCurSel and kCbSelectString pass false.
  if (by_user) combo.notices.Tell(kCbnSelChange);
}

void Open(Combo& combo) {
  ComboBoxState& state = combo.state;
  // The simple kind never drops, and opening an open list sends nothing again.
  if (!state.drops_down() || state.dropped) return;
  state.dropped = true;
  combo.notices.Show(WindowChange::kDropDown);
  combo.notices.Tell(kCbnDropDown);
}

// Closing confirms the current item (`chosen`) or leaves it as it stands.
void Close(Combo& combo, bool chosen) {
  ComboBoxState& state = combo.state;
  if (!state.dropped) return;
  state.dropped = false;
  combo.notices.Show(WindowChange::kDropDown);
  // The outcome (SelEndOk or SelEndCancel) is told before CBN_CLOSEUP.
  combo.notices.Tell(chosen ? kCbnSelEndOk : kCbnSelEndCancel);
  combo.notices.Tell(kCbnCloseUp);
}

void Toggle(Combo& combo) {
  if (combo.state.dropped) {
    // Closing by F4 or Alt+Up/Down counts as choosing the current item.
    Close(combo, /*chosen=*/true);
  } else {
    Open(combo);
  }
}

void MoveTo(Combo& combo, LParam index) {
  int count = static_cast<int>(combo.state.items.size());
  // With no items every move does nothing.
  if (count == 0) return;
  // Clamping keeps moves inside the list: with 5 items, Down at item 4 asks for 5 and gets 4,
  // which SetCurrent ignores as unchanged; Up with no current item asks for -2 and gets 0.
  SetCurrent(combo, static_cast<int>(std::clamp<LParam>(index, 0, count - 1)), /*by_user=*/true);
}

// Items that one page of the dropped list shows, less one kept in view.
int PageStep(const ComboBoxState& state) {
  // For example, a dropped height of 200, a closed height of 24 and 16-pixel items give 176 / 16 =
  // 11 visible items and a step of 10; a dropped height no taller than the closed one gives a step
  // of 1.
  int visible = (state.dropped_height - state.closed_height()) / state.item_height;
  return std::max(1, visible - 1);
}

// CB_FINDSTRING and CB_FINDSTRINGEXACT: the first match after `start`, wrapping around.
LResult Find(const ComboBoxState& state, LParam start, const char* text, bool exact) {
  std::string_view wanted = text == nullptr ? "" : text;
  std::size_t count = state.items.size();
  // An invalid start, -1 among them, searches from item 0; a valid start begins after it and
  // wraps, so with 4 items and start 2 the order is 3, 0, 1, 2.
  std::size_t first = state.valid(start) ? static_cast<std::size_t>(start) + 1 : 0;
  for (std::size_t step = 0; step < count; ++step) {
    std::size_t index = (first + step) % count;
    const std::string& item = state.items[index].text;
    bool matches = exact ? controls::CompareIgnoringAsciiCase(item, wanted) == 0
                         : controls::StartsWithIgnoringAsciiCase(item, wanted);
    if (matches) return static_cast<LResult>(index);
  }
  return kCbErr;
}

// A typed character selects the next item that starts with it.
void SelectByPrefix(Combo& combo, std::string_view character) {
  // With no current item the origin is the last item, so the search begins at item 0; with no
  // items the loop never runs.
  ComboBoxState& state = combo.state;
  std::size_t count = state.items.size();
  std::size_t origin = state.current < 0 ? count - 1 : static_cast<std::size_t>(state.current);
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t index = (origin + step) % count;
    if (controls::StartsWithIgnoringAsciiCase(state.items[index].text, character)) {
      return SetCurrent(combo, static_cast<int>(index), /*by_user=*/true);
    }
  }
}

void EditContent(Combo& combo, std::string_view insert) {
  EditBuffer& content = combo.state.content;
  // `kept` counts the bytes outside the selection: with 10 bytes, 3 of them selected and a limit
  // of 10, inserting 2 bytes gives 9 and goes ahead, while inserting 4 gives 11 and beeps.
  std::size_t kept = content.size() - (content.selection_end() - content.selection_start());
  if (kept + insert.size() > combo.state.limit) return combo.notices.Beep();
  // An empty insert only deletes, so with nothing selected there is nothing to change and nothing
  // is reported.
  if (insert.empty() && !content.has_selection()) return;
  content.ReplaceSelection(insert);
  ShowContent(combo);
  // CBN_EDITUPDATE is told before CBN_EDITCHANGE.
  combo.notices.Tell(kCbnEditUpdate);
  combo.notices.Tell(kCbnEditChange);
}

void TypeCharacter(Combo& combo, std::string_view character) {
  // A drop-down list has no field, so typing picks an item by its first character instead.
  if (combo.state.editable()) return EditContent(combo, character);
  SelectByPrefix(combo, character);
}

void OnChar(Combo& combo, unsigned char byte) {
  ComboBoxState& state = combo.state;
  // The waiting lead byte is taken whatever follows it: with a trail byte the pair is typed,
  // otherwise the lead is dropped and this byte is handled on its own.
  if (state.pending_lead != 0) {
    char pair[] = {static_cast<char>(std::exchange(state.pending_lead, 0)),
                   static_cast<char>(byte)};
    if (controls::IsGbkTrailByte(byte)) return TypeCharacter(combo, std::string_view(pair, 2));
  }
  // A lead byte waits for the next WM_CHAR, even when it follows a dropped lead.
  if (controls::IsGbkLeadByte(byte)) {
    state.pending_lead = byte;
    return;
  }
  // Backspace with no selection selects the character before the caret (both bytes of a
  // double-byte one) and deletes it; in a drop-down list it is ignored as a control byte.
  if (byte == 0x08 && state.editable()) {
    EditBuffer& content = state.content;
    if (!content.has_selection()) {
      content.Select(content.CharBefore(content.caret()), content.caret());
    }
    return EditContent(combo, "");
  }
  // Other control bytes and DEL type nothing.
  if (byte < 0x20 || byte == 0x7F) return;
  char single = static_cast<char>(byte);
  TypeCharacter(combo, std::string_view(&single, 1));
}

void OnImeChar(Combo& combo, WParam wparam) {
  combo.state.pending_lead = 0;
  // Only the low 16 bits are read; a value of 0xFF or less goes through OnChar, so a lead byte
  // there still waits for a trail.
  auto character = static_cast<std::uint32_t>(wparam & 0xFFFF);
  if (character <= 0xFF) return OnChar(combo, static_cast<unsigned char>(character));
  // For example, 0x8140 splits into pair[0] = 0x81 and pair[1] = 0x40; a pair that is not a lead
  // byte and a trail byte is dropped.
  char pair[] = {static_cast<char>(character >> 8), static_cast<char>(character & 0xFF)};
  if (controls::IsGbkLeadByte(static_cast<unsigned char>(pair[0])) &&
      controls::IsGbkTrailByte(static_cast<unsigned char>(pair[1]))) {
    TypeCharacter(combo, std::string_view(pair, 2));
  }
}

void MoveContentCaret(Combo& combo, std::size_t destination) {
  EditBuffer& content = combo.state.content;
  // GetKeyState is negative while Shift is held; then the anchor stays and the selection grows,
  // otherwise it collapses onto the destination.
  bool extend = GetKeyState(kVkShift) < 0;
  content.Select(extend ? content.anchor() : destination, destination);
  ShowContent(combo);
}

void OnKeyDown(Combo& combo, std::uint32_t key) {
  ComboBoxState& state = combo.state;
  EditBuffer& content = state.content;
  bool editable = state.editable();
  // Held as LParam so that current - 1 from -1 gives -2 for MoveTo to clamp.
  LParam current = state.current;
  switch (key) {
    case kVkLeft:
      if (editable) return MoveContentCaret(combo, content.CharBefore(content.caret()));
      // In a drop-down list Left acts as Up, and Right below acts as Down.
      [[fallthrough]];
    case kVkUp:
      return MoveTo(combo, current - 1);
    case kVkRight:
      if (editable) return MoveContentCaret(combo, content.CharAfter(content.caret()));
      [[fallthrough]];
    case kVkDown:
      return MoveTo(combo, current + 1);
    case kVkHome:
      if (editable) return MoveContentCaret(combo, 0);
      return MoveTo(combo, 0);
    case kVkEnd:
      if (editable) return MoveContentCaret(combo, content.size());
      return MoveTo(combo, static_cast<LParam>(state.items.size()) - 1);
    case kVkPrior:
      return MoveTo(combo, current - PageStep(state));
    case kVkNext:
      // With no current item the page counts from item 0, so a step of 10 lands on item 10, or on
      // the last if there are fewer.
      return MoveTo(combo, std::max<LParam>(current, 0) + PageStep(state));
    case kVkF4:
      return Toggle(combo);
    case kVkReturn:
      // Return and Escape change something only while the list is dropped.
      return Close(combo, /*chosen=*/true);
    case kVkEscape:
      return Close(combo, /*chosen=*/false);
    default:
      return;
  }
}

void OnChooseItem(Combo& combo, LParam index) {
  // An index outside the list is ignored.
  if (!combo.state.valid(index)) return;
  SetCurrent(combo, static_cast<int>(index), /*by_user=*/true);
  // A list that is not dropped (the simple kind) still reports CBN_SELENDOK.
  if (combo.state.dropped) {
    Close(combo, /*chosen=*/true);
  } else {
    combo.notices.Tell(kCbnSelEndOk);
  }
}

LResult InsertItem(Combo& combo, LParam index, const char* text) {
  ComboBoxState& state = combo.state;
  ComboBoxState::Item item{text == nullptr ? "" : text, 0};
  // -1 appends; an index equal to the count is also accepted, and anything larger or more negative
  // is CB_ERR.
  if (index == -1) index = static_cast<LParam>(state.items.size());
  if (index < 0 || static_cast<std::size_t>(index) > state.items.size()) return kCbErr;
  state.items.insert(state.items.begin() + index, std::move(item));
  combo.notices.Show(WindowChange::kItems);
  // A current item at or after the insertion point moves up one: current 2 with an insert at 2
  // becomes 3, and the field keeps its text.
  if (state.current >= index) {
    ++state.current;
    combo.notices.Show(WindowChange::kCurrentItem);
  }
  return static_cast<LResult>(index);
}

LResult AddItem(Combo& combo, const char* text) {
  // Without kCbsSort the item is appended at the end.
  if ((combo.style & kCbsSort) == 0) return InsertItem(combo, -1, text);
  std::string_view added = text == nullptr ? "" : text;
  const std::vector<ComboBoxState::Item>& items = combo.state.items;
  // After the items that sort equal, so that those keep the order they were added in.
  auto place = std::upper_bound(items.begin(), items.end(), added,
                                [](std::string_view value, const ComboBoxState::Item& item) {
                                  return controls::CompareIgnoringAsciiCase(value, item.text) < 0;
                                });
  // For example, adding "b" to "a", "B", "c" compares equal to "B" and is placed after it, at
  // index 2.
  return InsertItem(combo, place - items.begin(), text);
}

LResult DeleteItem(Combo& combo, LParam index) {
  ComboBoxState& state = combo.state;
  // On success the answer is the number of items left.
  if (!state.valid(index)) return kCbErr;
  state.items.erase(state.items.begin() + index);
  combo.notices.Show(WindowChange::kItems);
  // Deleting the current item leaves none current without calling SetCurrent, so the field keeps
  // its text and no CBN_SELCHANGE is told.
  if (state.current == index) {
    state.current = -1;
    combo.notices.Show(WindowChange::kCurrentItem);
  } else if (state.current > index) {
    --state.current;
    combo.notices.Show(WindowChange::kCurrentItem);
  }
  return static_cast<LResult>(state.items.size());
}

// Items, the current index and, for the editable kinds, the field text are cleared, with redraws
// but no CBN notifications.
void ResetContent(Combo& combo) {
  ComboBoxState& state = combo.state;
  state.items.clear();
  state.current = -1;
  combo.notices.Show(WindowChange::kItems);
  combo.notices.Show(WindowChange::kCurrentItem);
  if (state.editable()) {
    state.content.SetText("");
    ShowContent(combo);
  }
}

LResult CopyText(std::string_view text, WParam size, LParam buffer) {
  // A zero size or a null buffer writes nothing and answers 0.
  if (size == 0 || buffer == 0) return 0;
  // The text is cut to size - 1 bytes and zero-terminated: "abcdefg" into 5 bytes gives "abcd" and
  // answers 4.
  std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  char* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<LResult>(count);
}

std::string_view FieldText(const ComboBoxState& state) {
  // The editable kinds answer the field; a drop-down list answers its current item's text, or
  // empty text when there is none.
  if (state.editable()) return state.content.text();
  return state.current >= 0 ? std::string_view(state.items[state.current].text) : "";
}

// CB_GETLBTEXT: the whole text, into a buffer that the caller sized with CB_GETLBTEXTLEN.
LResult GetItemText(const ComboBoxState& state, LParam index, LParam buffer) {
  // Writes text.size() + 1 bytes and answers the length without the terminator.
  if (!state.valid(index) || buffer == 0) return kCbErr;
  const std::string& text = state.items[index].text;
  char* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return static_cast<LResult>(text.size());
}

// CB_SETEDITSEL: 16-bit start and end, where a start of -1 removes the selection and an end
// of -1 stands for the end of the text.
LResult SetEditSel(Combo& combo, LParam range) {
  EditBuffer& content = combo.state.content;
  // Only the editable kinds have a selection to set.
  if (!combo.state.editable()) return kCbErr;
  // Both halves are 16 bits, so positions above 65535 cannot be named here.
  std::uint16_t start = LoWord(static_cast<std::uintptr_t>(range));
  std::uint16_t end = HiWord(static_cast<std::uintptr_t>(range));
  // MakeLParam(2, 0xFFFF), for example, selects from byte 2 to the end; a start of 0xFFFF
  // collapses the selection onto the caret.
  if (start == 0xFFFF) {
    content.Select(content.caret(), content.caret());
  } else {
    content.Select(start, end == 0xFFFF ? content.size() : end);
  }
  combo.notices.Show(WindowChange::kSelection);
  return 1;
}

LResult GetEditSel(const ComboBoxState& state, WParam start_out, LParam end_out) {
  if (!state.editable()) return kCbErr;
  std::size_t start = state.content.selection_start();
  std::size_t end = state.content.selection_end();
  // Either output pointer may be null.
  if (start_out != 0) *reinterpret_cast<int*>(start_out) = static_cast<int>(start);
  if (end_out != 0) *reinterpret_cast<int*>(end_out) = static_cast<int>(end);
  // The answer keeps only 16 bits of each position; the pointers get the full values.
  return MakeLParam(static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end));
}

// The window keeps the closed height; a new height given to it is the dropped height.
void KeepClosedHeight(Hwnd hwnd, ComboBoxState& state) {
  Rect rect;
  // The simple kind keeps any height it is given.
  if (!state.drops_down() || !GetWindowRect(hwnd, &rect)) return;
  // Already closed: this is also what stops the second pass caused by the SetWindowPos below.
  if (rect.Height() == state.closed_height()) return;
  // The asked-for height is kept for PageStep before the window shrinks back.
  state.dropped_height = rect.Height();
  // Last: the window procedure runs again for the resize.
  SetWindowPos(hwnd, kHwndTop, 0, 0, rect.Width(), state.closed_height(),
               kSwpNoMove | kSwpNoZOrder | kSwpNoActivate);
}

// Index -1 is the closed field, whose height sets the window's; others are the list's items.
LResult SetItemHeight(Hwnd hwnd, ComboBoxState& state, LParam index, LParam height) {
  // Heights outside 1 to kMaxItemHeight are refused and change nothing.
  if (height <= 0 || height > kMaxItemHeight) return kCbErr;
  // Every index other than -1 sets the one height that all list items share.
  if (index != -1) {
    state.item_height = static_cast<int>(height);
    return 0;
  }
  state.field_height = static_cast<int>(height);
  Rect rect;
  // The new field height changes the closed height, so drop-down kinds are resized to it; the
  // simple kind keeps its size.
  if (state.drops_down() && GetWindowRect(hwnd, &rect)) {
    // Last: the window procedure runs again for the resize.
    SetWindowPos(hwnd, kHwndTop, 0, 0, rect.Width(), state.closed_height(),
                 kSwpNoMove | kSwpNoZOrder | kSwpNoActivate);
  }
  return 0;
}

LResult OnNcCreate(Hwnd hwnd, WParam wparam, LParam lparam) {
  const auto* create = reinterpret_cast<const CreateStruct*>(lparam);
  // The creation height is what later pages of the dropped list are measured by.
  auto state = std::make_unique<ComboBoxState>(create->style & kCbsKindMask);
  state->dropped_height = create->height;
  // For the editable kinds the window name is the field's first text.
  if (state->editable() && create->window_name != nullptr) {
    state->content.SetText(create->window_name);
  }
  if (state->drops_down()) {
    // Set before anyone sees the window, so that it never shows at its dropped height.
    std::lock_guard lock(internal::State().mutex);
    if (internal::WindowRecord* window = internal::FindWindowLocked(hwnd)) {
      window->rect.bottom = window->rect.top + state->closed_height();
    }
  }
  SetWindowData(hwnd, std::move(state));
  // The state is attached before default creation goes on, so later messages find it.
  return DefWindowProc(hwnd, kWmNcCreate, wparam, lparam);
}

LResult Handle(Combo& combo, std::uint32_t message, WParam wparam, LParam lparam) {
  ComboBoxState& state = combo.state;
  switch (message) {
    case kCbAddString:
      return AddItem(combo, reinterpret_cast<const char*>(lparam));
    case kCbInsertString:
      return InsertItem(combo, IndexArg(wparam), reinterpret_cast<const char*>(lparam));
    case kCbDeleteString:
      return DeleteItem(combo, IndexArg(wparam));
    case kCbResetContent:
      ResetContent(combo);
      return 0;
    case kCbGetCount:
      return static_cast<LResult>(state.items.size());
    case kCbGetLbText:
      return GetItemText(state, IndexArg(wparam), lparam);
    case kCbGetLbTextLen:
      return state.valid(IndexArg(wparam))
                 ? static_cast<LResult>(state.items[IndexArg(wparam)].text.size())
                 : kCbErr;
    case kCbGetItemData:
      // Answers the value stored by kCbSetItemData, 0 for an item never given one.
      return state.valid(IndexArg(wparam)) ? state.items[IndexArg(wparam)].data : kCbErr;
    case kCbSetItemData:
      if (!state.valid(IndexArg(wparam))) return kCbErr;
      state.items[IndexArg(wparam)].data = lparam;
      return 1;
    case kCbFindString:
    case kCbFindStringExact:
      return Find(state, IndexArg(wparam), reinterpret_cast<const char*>(lparam),
                  message == kCbFindStringExact);
    case kCbSelectString: {
      // Always a prefix search; choosing the found item sends no CBN_SELCHANGE.
      LResult found = Find(state, IndexArg(wparam), reinterpret_cast<const char*>(lparam), false);
      if (found != kCbErr) SetCurrent(combo, static_cast<int>(found), /*by_user=*/false);
      return found;
    }
    case kCbSetCurSel: {
      // An index out of range (-1 among them) clears the current item and reports CB_ERR.
      LParam index = IndexArg(wparam);
      SetCurrent(combo, state.valid(index) ? static_cast<int>(index) : -1, /*by_user=*/false);
      return state.valid(index) ? index : kCbErr;
    }
    case kCbGetCurSel:
      return state.current;
    case kCbShowDropDown:
      // Answers 1 whether or not anything changed; closing this way never counts as choosing.
      if (wparam != 0) {
        Open(combo);
      } else {
        Close(combo, /*chosen=*/false);
      }
      return 1;
    case kCbGetDroppedState:
      return state.dropped ? 1 : 0;
    case kCbSetItemHeight:
      return SetItemHeight(combo.hwnd, state, IndexArg(wparam), lparam);
    case kCbGetItemHeight:
      // -1 asks for the closed field's height, any other value for the shared item height.
      return IndexArg(wparam) == -1 ? state.field_height : state.item_height;
    case kCbLimitText:
      // 0 restores the maximum, and larger values are clamped to kEditMaxText; text already past a
      // lower limit is kept.
      state.limit = wparam == 0 ? kEditMaxText : std::min<std::size_t>(wparam, kEditMaxText);
      return 1;
    case kCbSetEditSel:
      return SetEditSel(combo, lparam);
    case kCbGetEditSel:
      return GetEditSel(state, wparam, lparam);
    case kWmSetText:
      // A drop-down list has no field text of its own.
      if (!state.editable()) return kCbErr;
      // A null lparam empties the field; the current item stays as it is.
      state.content.SetText(lparam == 0 ? "" : reinterpret_cast<const char*>(lparam));
      ShowContent(combo);
      return 1;
    case kWmGetText:
      return CopyText(FieldText(state), wparam, lparam);
    case kWmGetTextLength:
      return static_cast<LResult>(FieldText(state).size());
    case kWmChar:
      // Only the low byte of wparam is used.
      OnChar(combo, static_cast<unsigned char>(wparam & 0xFF));
      return 0;
    case kWmImeChar:
      OnImeChar(combo, wparam);
      return 0;
    case kWmKeyDown:
      OnKeyDown(combo, static_cast<std::uint32_t>(wparam));
      return 0;
    case kWmSysKeyDown:
      // Alt+Up and Alt+Down open or close the list; other system keys get the default handling.
      if (wparam == kVkUp || wparam == kVkDown) {
        Toggle(combo);
        return 0;
      }
      return DefWindowProc(combo.hwnd, message, wparam, lparam);
    case kWmDesktopChooseItem:
      // wparam is the chosen index, checked by OnChooseItem.
      OnChooseItem(combo, static_cast<LParam>(wparam));
      return 0;
    case kWmDesktopDropDown:
      // Non-zero opens and zero closes without choosing; unlike kCbShowDropDown the answer is 0.
      if (wparam != 0) {
        Open(combo);
      } else {
        Close(combo, /*chosen=*/false);
      }
      return 0;
    case kWmSize:
      // The closed height is restored before the default handling sees the size.
      KeepClosedHeight(combo.hwnd, state);
      return DefWindowProc(combo.hwnd, message, wparam, lparam);
    case kWmSetFocus:
      combo.notices.Tell(kCbnSetFocus);
      return 0;
    case kWmKillFocus:
      // Losing the focus drops a half-typed character and closes the list without choosing, before
      // CBN_KILLFOCUS is told.
      state.pending_lead = 0;
      Close(combo, /*chosen=*/false);
      combo.notices.Tell(kCbnKillFocus);
      return 0;
    case kWmGetDlgCode:
      // Asks dialog navigation to leave arrow keys and characters to the control.
      return kDlgcWantArrows | kDlgcWantChars;
    case kWmLButtonDown:
      // Last: the window losing the focus may do anything meanwhile.
      SetFocus(combo.hwnd);
      return 0;
    default:
      return DefWindowProc(combo.hwnd, message, wparam, lparam);
  }
}

}  // namespace

WindowClass ComboBoxControlClass() {
  WindowClass combo;
  combo.class_name = kComboBoxClass;
  combo.window_proc = ComboBoxControlProc;
  // Double clicks are delivered, and the whole window is redrawn when its width or height changes.
  combo.style = kCsDblClks | kCsVRedraw | kCsHRedraw;
  combo.kind = ControlKind::kComboBox;
  return combo;
}

LResult ComboBoxControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  // WM_NCCREATE comes before any state exists, so it is handled before the lookup.
  if (message == kWmNcCreate) return OnNcCreate(hwnd, wparam, lparam);
  auto* state = GetWindowDataAs<ComboBoxState>(hwnd);
  // Messages that find no state get only the default handling.
  if (state == nullptr) return DefWindowProc(hwnd, message, wparam, lparam);
  Combo combo{hwnd, *state, static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)), {}};
  LResult result = Handle(combo, message, wparam, lparam);
  // Notifications go out after Handle returns, so the parent sees the state already complete.
  combo.notices.Send(hwnd);
  return result;
}

}  // namespace quillan::platform
