#include "accessible_node.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include "atk_interfaces.h"
#include "field_text.h"
#include "picture_frame.h"

namespace accessible {

namespace {

constexpr const char* kTreeKey = "pelmor-tree";

AtkRole atkRole(Role role) {
  switch (role) {
    case Role::application:
      return ATK_ROLE_APPLICATION;
    case Role::frame:
      return ATK_ROLE_FRAME;
    case Role::alert:
      return ATK_ROLE_ALERT;
    case Role::pushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case Role::entry:
      return ATK_ROLE_ENTRY;
    case Role::image:
      return ATK_ROLE_IMAGE;
    case Role::label:
      break;
  }
  return ATK_ROLE_LABEL;
}

bool hasWords(const char* text) {
  if (text == nullptr) return false;
  for (; *text != '\0'; ++text)
    if (g_ascii_isalnum(*text) || (static_cast<unsigned char>(*text) & 0x80) != 0) return true;
  return false;
}

}  // namespace

Node* nodeOf(gpointer object) { return reinterpret_cast<WidgetAccessible*>(object)->node; }

bool roleOfWidget(Fl_Widget& widget, Role& role) {
  if (dynamic_cast<Fl_Input_*>(&widget) != nullptr) {
    role = Role::entry;
  } else if (dynamic_cast<Fl_Button*>(&widget) != nullptr) {
    role = Role::pushButton;
  } else if (dynamic_cast<PictureFrame*>(&widget) != nullptr) {
    role = Role::image;
  } else if (hasWords(widget.label())) {
    role = Role::label;
  } else {
    return false;
  }
  return true;
}

std::unique_ptr<Node> makeNode(Role role, Fl_Widget* widget, Node* parent, const char* name) {
  auto node = std::make_unique<Node>();
  node->role = role;
  node->widget = widget;
  node->parent = parent;
  node->object = static_cast<AtkObject*>(g_object_new(typeFor(role), nullptr));
  reinterpret_cast<WidgetAccessible*>(node->object)->node = node.get();
  atk_object_set_role(node->object, atkRole(role));
  atk_object_set_name(node->object, name != nullptr ? name : "");
  if (parent != nullptr) atk_object_set_parent(node->object, parent->object);
  if (widget != nullptr) {
    node->enabled = widget->active_r();
    node->focused = false;  // the window has not the keyboard yet
    node->showing = isShowing(*widget);
    if (role == Role::entry) {
      const auto& field = static_cast<const Fl_Input_&>(*widget);
      node->text = textOf(field);
      node->caret = caretOf(field);
    }
  }
  return node;
}

void forget(Node& node) {
  for (auto& child : node.children) forget(*child);
  if (node.role == Role::pushButton) cancelPress(*node.widget);
  reinterpret_cast<WidgetAccessible*>(node.object)->node = nullptr;
  g_object_unref(node.object);
}

void attachTree(Node& root, AccessibleTree& tree) { g_object_set_data(G_OBJECT(root.object), kTreeKey, &tree); }

AccessibleTree* treeOf(gpointer object) {
  Node* node = nodeOf(object);
  while (node != nullptr && node->parent != nullptr) node = node->parent;
  return node != nullptr ? static_cast<AccessibleTree*>(g_object_get_data(G_OBJECT(node->object), kTreeKey)) : nullptr;
}

Fl_Input_* fieldOf(gpointer object) {
  Node* node = nodeOf(object);
  return node != nullptr && node->role == Role::entry ? static_cast<Fl_Input_*>(node->widget) : nullptr;
}

std::u32string textOf(const Fl_Input_& field) { return field_text::charactersOf(field.value(), field.size()); }

int caretOf(const Fl_Input_& field) {
  return field_text::characterOffset(field.value(), field.size(), field.position());
}

bool isShowing(Fl_Widget& widget) {
  Fl_Window* window = widget.as_window() != nullptr ? widget.as_window() : widget.top_window();
  return window != nullptr && window->shown() && widget.visible_r();
}

bool isActiveWindow(const AccessibleTree& tree, Fl_Window& window) { return tree.keyboardWindow() == &window; }

// The toolkit keeps its focus widget while its window has not the keyboard.
bool hasFocus(const AccessibleTree& tree, Fl_Widget& widget) {
  return Fl::focus() == &widget && tree.keyboardWindow() != nullptr && widget.top_window() == tree.keyboardWindow();
}

}  // namespace accessible
