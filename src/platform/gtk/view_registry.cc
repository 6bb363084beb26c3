/*
 * Keeps one view per shown window, keyed by handle, and feeds the layer's window changes to them
 * through OnWindowChanged, which queues changes that arrive while another is still being shown.
 * Create makes a view only after its parent's (and a top-level window's owner's) view exists,
 * places it in the parent's GtkFixed and then builds views for children the window already has.
 * Parents whose children were added or moved are collected in unstacked_ and restacked once from a
 * high-priority idle callback, which reorders the GtkFixed children to match the layer's z-order.
 */
#include "platform/gtk/view_registry.h"

#include <algorithm>
#include <vector>

#include "platform/focus.h"
#include "platform/gtk/combo_box_view.h"
#include "platform/gtk/container_view.h"
#include "platform/gtk/edit_view.h"
#include "platform/gtk/showing_layer_state.h"
#include "platform/gtk/static_view.h"
#include "platform/gtk/toolbar_view.h"
#include "platform/gtk/top_level_view.h"
#include "platform/styles.h"
#include "platform/window.h"

namespace quillan::platform::gtk {
namespace {

std::unique_ptr<View> MakeView(ViewHost& host, Hwnd hwnd, bool top_level) {
  // Every top-level window gets a TopLevelView whatever its control kind; only children are told
  // apart by kind.
  if (top_level) return std::make_unique<TopLevelView>(host, hwnd);
  switch (GetControlKind(hwnd)) {
    case ControlKind::kEdit:
      return std::make_unique<EditView>(host, hwnd);
    case ControlKind::kComboBox:
      return std::make_unique<ComboBoxView>(host, hwnd);
    case ControlKind::kStatic:
      return std::make_unique<StaticView>(host, hwnd);
    case ControlKind::kToolbar:
      return std::make_unique<ToolbarView>(host, hwnd);
    case ControlKind::kWindow:
      return std::make_unique<ContainerView>(host, hwnd);
  }
  return nullptr;
}

// A window without the child style is top-level, so it gets its own GtkWindow rather than a place
// in a parent.
bool IsChildWindow(Hwnd hwnd) { return (GetWindowLongPtr(hwnd, kGwlStyle) & kWsChild) != 0; }

}  // namespace

ViewRegistry::ViewRegistry(std::function<void()> beep, std::string desktop_font_family)
    : beep_(std::move(beep)), desktop_font_family_(std::move(desktop_font_family)) {}

ViewRegistry::~ViewRegistry() {
  // Removing the pending idle source keeps OnRestackIdle from running with a registry that no
  // longer exists.
  if (restack_source_ != 0) g_source_remove(restack_source_);
  // Children before their parents, so that no view outlives the widget that holds it.
  std::vector<Hwnd> top_levels;
  // The top-level handles are copied out first because DestroyTree erases entries from parents_.
  for (const auto& [hwnd, parent] : parents_) {
    if (parent == kNullHwnd) top_levels.push_back(hwnd);
  }
  for (Hwnd hwnd : top_levels) DestroyTree(hwnd);
}

View* ViewRegistry::FindView(Hwnd hwnd) {
  auto it = views_.find(hwnd);
  return it == views_.end() ? nullptr : it->second.get();
}

void ViewRegistry::OnWindowChanged(Hwnd hwnd, WindowChange change) {
  // Example: while A's kStyle change is shown, a window procedure changes B; B waits in deferred_
  // and is shown, in arrival order, after A's change returns.
  if (depth_ > 0) {
    deferred_.emplace_back(hwnd, change);
    return;
  }
  ++depth_;
  Show(hwnd, change);
  while (!deferred_.empty()) {
    auto [next_hwnd, next_change] = deferred_.front();
    deferred_.pop_front();
    Show(next_hwnd, next_change);
  }
  --depth_;
}

void ViewRegistry::Show(Hwnd hwnd, WindowChange change) {
  switch (change) {
    // These three come before the IsWindow test: a destroyed window no longer passes it.
    case WindowChange::kDestroyed:
      DestroyTree(hwnd);
      return;
    case WindowChange::kParent:
      // A new parent means a different GtkFixed, so the view is rebuilt rather than moved.
      Rebuild(hwnd);
      return;
    case WindowChange::kCreated:
      if (View* view = FindView(hwnd)) {
        view->ApplyAll();
      } else {
        Create(hwnd);
      }
      return;
    default:
      break;
  }
  if (!IsWindow(hwnd)) return;
  View* view = FindView(hwnd);
  if (view == nullptr) {
    // Create applies every aspect, so the change itself needs no further handling.
    Create(hwnd);
    return;
  }
  if (change == WindowChange::kStyle && view->NeedsRebuild()) {
    Rebuild(hwnd);
    return;
  }
  // Only children are restacked; top-level windows have no parent content to order.
  if (change == WindowChange::kZOrder && parents_[hwnd] != kNullHwnd) {
    ScheduleRestack(parents_[hwnd]);
  }
  // A window about to be seen is stacked first, so that GTK makes its windows once.
  if (change == WindowChange::kVisibility) RestackAll();
  view->Apply(change);
}

View* ViewRegistry::Create(Hwnd hwnd) {
  if (View* existing = FindView(hwnd)) return existing;
  if (!IsWindow(hwnd)) return nullptr;
  const bool top_level = !IsChildWindow(hwnd);
  const Hwnd parent = top_level ? kNullHwnd : GetParent(hwnd);
  GtkFixed* parent_content = nullptr;
  if (top_level) {
    // The owner first: an owned window is transient for the owner's GtkWindow.
    if (Hwnd owner = GetWindow(hwnd, kGwOwner); owner != kNullHwnd) Create(owner);
  } else {
    View* parent_view = Create(parent);
    if (parent_view == nullptr || parent_view->content() == nullptr) return nullptr;
    parent_content = parent_view->content();
  }
  // Creating the owner or parent runs CreateChildren, which may already have made this window's
  // view.
  if (View* made_meanwhile = FindView(hwnd)) return made_meanwhile;
  std::unique_ptr<View> made = MakeView(*this, hwnd, top_level);
  View* view = made.get();
  // The view is stored before ApplyAll and CreateChildren, so a child's Create finds this parent
  // through FindView instead of recursing into it again.
  views_[hwnd] = std::move(made);
  parents_[hwnd] = parent;
  if (parent_content != nullptr) {
    view->PlaceIn(parent_content);
    ScheduleRestack(parent);
  }
  view->ApplyAll();
  // Windows made before the back end came have no views of their own yet.
  CreateChildren(hwnd);
  return view;
}

void ViewRegistry::CreateChildren(Hwnd hwnd) {
  for (Hwnd child = GetWindow(hwnd, kGwChild); child != kNullHwnd;
       child = GetWindow(child, kGwHwndNext)) {
    Create(child);
  }
}

void ViewRegistry::DestroyTree(Hwnd hwnd) {
  std::vector<Hwnd> children;
  // Children are found through parents_ rather than the layer, whose windows may already be gone.
  for (const auto& [child, parent] : parents_) {
    if (parent == hwnd && child != hwnd) children.push_back(child);
  }
  for (Hwnd child : children) DestroyTree(child);
  auto it = views_.find(hwnd);
  if (it == views_.end()) return;
  // The view leaves both maps before it is destroyed, so FindView returns null for it during its
  // destructor.
  std::unique_ptr<View> view = std::move(it->second);
  views_.erase(it);
  parents_.erase(hwnd);
  unstacked_.erase(hwnd);
  ShowingLayerState showing;
  view.reset();
}

void ViewRegistry::Rebuild(Hwnd hwnd) {
  DestroyTree(hwnd);
  Create(hwnd);
}

void ViewRegistry::ScheduleRestack(Hwnd parent) {
  // The set drops duplicates: a parent scheduled by many creations is restacked once.
  unstacked_.insert(parent);
  if (restack_source_ == 0) {
    // Before GTK sizes and draws (its resize and redraw run at lower priorities).
    restack_source_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, OnRestackIdle, this, nullptr);
  }
}

gboolean ViewRegistry::OnRestackIdle(gpointer registry) {
  auto* self = static_cast<ViewRegistry*>(registry);
  // Cleared first so that a restack scheduled while this one runs gets a new idle source.
  self->restack_source_ = 0;
  self->RestackAll();
  return G_SOURCE_REMOVE;
}

void ViewRegistry::RestackAll() {
  std::set<Hwnd> parents;
  // Swapping means parents scheduled during restacking wait for the next round instead of changing
  // the set being walked.
  parents.swap(unstacked_);
  for (Hwnd parent : parents) Restack(parent);
}

void ViewRegistry::Restack(Hwnd parent) {
  View* parent_view = FindView(parent);
  if (parent_view == nullptr || parent_view->content() == nullptr || !IsWindow(parent)) return;
  GtkContainer* content = GTK_CONTAINER(parent_view->content());
  // GtkFixed draws its children in the order they were put: the bottom one first. The layer
  // lists them top first.
  std::vector<GtkWidget*> wanted;
  for (Hwnd child = GetWindow(parent, kGwChild); child != kNullHwnd;
       child = GetWindow(child, kGwHwndNext)) {
    View* view = FindView(child);
    if (view != nullptr && view->parent_content() == parent_view->content()) {
      wanted.push_back(view->outer());
    }
  }
  // Example: the layer lists A, B, C top first, so wanted becomes C, B, A.
  std::reverse(wanted.begin(), wanted.end());
  std::vector<GtkWidget*> current;
  GList* children = gtk_container_get_children(content);
  for (GList* child = children; child != nullptr; child = child->next) {
    auto* widget = static_cast<GtkWidget*>(child->data);
    // current keeps only the widgets in wanted, in GtkFixed order; if the children are B, C, A the
    // lists differ and all are put again.
    if (std::find(wanted.begin(), wanted.end(), widget) != wanted.end()) current.push_back(widget);
  }
  g_list_free(children);
  if (current == wanted) return;

  ShowingLayerState showing;
  struct Placed {
    GtkWidget* widget;
    int x;
    int y;
  };
  std::vector<Placed> placed;
  for (GtkWidget* widget : wanted) {
    // The extra reference keeps the widget alive once the container drops its own on removal; its
    // position is read before removal ends its child properties.
    Placed place{GTK_WIDGET(g_object_ref(widget)), 0, 0};
    gtk_container_child_get(content, widget, "x", &place.x, "y", &place.y, nullptr);
    gtk_container_remove(content, widget);
    placed.push_back(place);
  }
  for (const Placed& place : placed) {
    gtk_fixed_put(GTK_FIXED(content), place.widget, place.x, place.y);
    // After the put the container holds the widget again, so the extra reference is released.
    g_object_unref(place.widget);
  }
  // Taking the widgets out took the focus with them.
  const Hwnd focus = GetFocus();
  if (View* focused = FindView(focus); focused != nullptr && IsChild(parent, focus)) {
    focused->Apply(WindowChange::kFocus);
  }
}

GtkWindow* ViewRegistry::GtkWindowOf(Hwnd hwnd) {
  while (hwnd != kNullHwnd && IsChildWindow(hwnd)) hwnd = GetParent(hwnd);
  View* view = FindView(hwnd);
  return view == nullptr ? nullptr : view->gtk_window();
}

std::optional<std::size_t> ViewRegistry::CaretAfterLineMove(Hwnd hwnd, std::size_t caret,
                                                            int lines) {
  auto* edit = dynamic_cast<EditView*>(FindView(hwnd));
  // Only an edit view can answer; any other view, or none, gives nullopt.
  if (edit == nullptr) return std::nullopt;
  return edit->CaretAfterLineMove(caret, lines);
}

}  // namespace quillan::platform::gtk
