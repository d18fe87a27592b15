#include "accessible_tree.h"

#include <FL/Fl.H>
#include <FL/Fl_Input_.H>

#include <algorithm>
#include <cstring>
#include <utility>

#include "accessible_node.h"
#include "field_text.h"

using accessible::Node;
using accessible::Role;

namespace {

using accessible::caretOf;
using accessible::hasFocus;
using accessible::isActiveWindow;
using accessible::isShowing;
using accessible::textOf;

void sendState(Node& node, AtkStateType state, bool value) {
  atk_object_notify_state_change(node.object, state, value ? TRUE : FALSE);
}

// The field's text and caret as they now are, sent as what was removed and
// what was inserted in place of it, and where the caret went.
void sendTextChanges(Node& node) {
  const auto& field = static_cast<const Fl_Input_&>(*node.widget);
  std::u32string now = textOf(field);
  if (now != node.text) {
    const field_text::Change change = field_text::changeBetween(node.text, now);
    gchar* removedText = field_text::utf8Of(node.text, change.at, change.at + change.removed);
    gchar* insertedText = field_text::utf8Of(now, change.at, change.at + change.inserted);
    node.text = std::move(now);
    if (change.removed > 0) g_signal_emit_by_name(node.object, "text-remove", change.at, change.removed, removedText);
    if (change.inserted > 0)
      g_signal_emit_by_name(node.object, "text-insert", change.at, change.inserted, insertedText);
    g_free(removedText);
    g_free(insertedText);
  }
  const int caret = caretOf(field);
  if (caret != node.caret) {
    node.caret = caret;
    g_signal_emit_by_name(node.object, "text-caret-moved", caret);
  }
}

void onSyncDue(void* tree) { static_cast<AccessibleTree*>(tree)->sync(); }

}  // namespace

AccessibleTree::AccessibleTree(const char* applicationName, Fl_Window& mainWindow,
                               std::function<std::string()> describePicture)
    : root_(accessible::makeNode(Role::application, nullptr, nullptr, applicationName)),
      describePicture_(std::move(describePicture)) {
  // The bridge finds the tree again through its objects.
  accessible::attachTree(*root_, *this);
  addWindow(mainWindow);
}

AccessibleTree::~AccessibleTree() {
  Fl::remove_timeout(onSyncDue, this);
  accessible::forget(*root_);
}

AtkObject* AccessibleTree::root() const { return root_->object; }

AccessibleTree::Node& AccessibleTree::addWindow(Fl_Window& window) {
  const Role role = window.modal() ? Role::alert : Role::frame;
  auto added = accessible::makeNode(role, &window, root_.get(), window.label());
  Node& node = *added;
  for (int i = 0; i < window.children(); ++i) {
    Fl_Widget& widget = *window.child(i);
    Role childRole = Role::label;
    if (accessible::roleOfWidget(widget, childRole))
      node.children.push_back(accessible::makeNode(childRole, &widget, &node, widget.label()));
  }
  // A field's label is the caption of the label beside it: the two relate.
  for (const auto& field : node.children) {
    if (field->role != Role::entry || field->widget->label() == nullptr) continue;
    for (const auto& label : node.children) {
      if (label->role == Role::label && std::strcmp(label->widget->label(), field->widget->label()) == 0) {
        atk_object_add_relationship(field->object, ATK_RELATION_LABELLED_BY, label->object);
        atk_object_add_relationship(label->object, ATK_RELATION_LABEL_FOR, field->object);
      }
    }
  }
  root_->children.push_back(std::move(added));
  g_signal_emit_by_name(root_->object, "children-changed::add", static_cast<guint>(root_->children.size() - 1),
                        node.object);
  g_signal_emit_by_name(node.object, "create");
  return node;
}

void AccessibleTree::removeWindow(Node& window) {
  if (keyboardWindow_ == window.widget) keyboardWindow_ = nullptr;
  if (window.active) {
    window.active = false;
    g_signal_emit_by_name(window.object, "deactivate");
  }
  const gint index = atk_object_get_index_in_parent(window.object);
  g_signal_emit_by_name(window.object, "destroy");
  auto& windows = root_->children;
  const auto at = std::find_if(windows.begin(), windows.end(), [&](const auto& node) { return node.get() == &window; });
  std::unique_ptr<Node> removed = std::move(*at);
  windows.erase(at);
  AtkObject* object = static_cast<AtkObject*>(g_object_ref(removed->object));
  accessible::forget(*removed);
  g_signal_emit_by_name(root_->object, "children-changed::remove", static_cast<guint>(index), object);
  g_object_unref(object);
}

AccessibleTree::Node* AccessibleTree::windowNode(const Fl_Window& window) const {
  for (const auto& node : root_->children)
    if (node->widget == &window) return node.get();
  return nullptr;
}

void AccessibleTree::announceFocus(Fl_Widget& widget) {
  Fl_Window* window = widget.as_window() != nullptr ? widget.as_window() : widget.top_window();
  if (window != nullptr && window->shown() && windowNode(*window) == nullptr) addWindow(*window);
  syncSoon();
}

void AccessibleTree::announceState(Fl_Widget& widget) {
  if (Fl_Window* window = widget.as_window(); window != nullptr && !window->shown()) {
    if (Node* node = windowNode(*window); node != nullptr && node != root_->children.front().get()) {
      removeWindow(*node);
      return;
    }
  }
  syncSoon();
}

void AccessibleTree::announceText(Fl_Widget&) { syncSoon(); }

void AccessibleTree::setKeyboardWindow(Fl_Window* window) {
  keyboardWindow_ = window;
  syncSoon();
}

void AccessibleTree::syncSoon() {
  if (syncPending_) return;
  syncPending_ = true;
  Fl::add_timeout(0.0, onSyncDue, this);
}

void AccessibleTree::sync() {
  syncPending_ = false;
  Fl::remove_timeout(onSyncDue, this);
  Node* newlyFocused = nullptr;
  std::vector<Node*> newlyActive;
  // First what was lost: the focus, then the active window.
  for (const auto& window : root_->children) {
    for (const auto& child : window->children) {
      const bool focused = hasFocus(*this, *child->widget);
      if (child->focused && !focused) {
        child->focused = false;
        sendState(*child, ATK_STATE_FOCUSED, false);
      } else if (focused && !child->focused) {
        newlyFocused = child.get();
      }
    }
    const bool active = isActiveWindow(*this, *window->widget->as_window());
    if (window->active && !active) {
      window->active = false;
      g_signal_emit_by_name(window->object, "deactivate");
      sendState(*window, ATK_STATE_ACTIVE, false);
    } else if (active && !window->active) {
      newlyActive.push_back(window.get());
    }
  }
  // Then what was gained, the focus last, as a screen reader expects it: the
  // window, the control's state and text, then the control.
  for (const auto& window : root_->children) {
    const bool showing = isShowing(*window->widget);
    if (showing != window->showing) {
      window->showing = showing;
      sendState(*window, ATK_STATE_VISIBLE, showing);
      sendState(*window, ATK_STATE_SHOWING, showing);
    }
    if (std::find(newlyActive.begin(), newlyActive.end(), window.get()) != newlyActive.end()) {
      window->active = true;
      // The activation before the state: Orca 47 takes a window that turns
      // active for the active window at once, quietly, and then presents
      // nothing on its activation (the failure message went unread).
      g_signal_emit_by_name(window->object, "activate");
      sendState(*window, ATK_STATE_ACTIVE, true);
    }
    for (const auto& child : window->children) {
      const bool enabled = child->widget->active_r();
      if (enabled != child->enabled) {
        child->enabled = enabled;
        sendState(*child, ATK_STATE_ENABLED, enabled);
        sendState(*child, ATK_STATE_SENSITIVE, enabled);
      }
      const bool childShowing = isShowing(*child->widget);
      if (childShowing != child->showing) {
        child->showing = childShowing;
        sendState(*child, ATK_STATE_SHOWING, childShowing);
      }
      if (child->role == Role::entry) sendTextChanges(*child);
    }
  }
  if (newlyFocused != nullptr) {
    newlyFocused->focused = true;
    // The picture's description is what the run shows now: said to have
    // changed as the picture takes the focus, so that a reader that keeps
    // descriptions (Orca 47) asks again and reads the new one. Counted here,
    // once, on the event thread, between two steps of a run.
    if (newlyFocused->role == Role::image) g_object_notify(G_OBJECT(newlyFocused->object), "accessible-description");
    sendState(*newlyFocused, ATK_STATE_FOCUSED, true);
  }
}
