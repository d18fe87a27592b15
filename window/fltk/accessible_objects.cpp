#include "accessible_objects.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input_.H>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "picture_frame.h"

enum class Role { application, frame, alert, pushButton, entry, label, image };

struct AccessibleTree::Node {
  AtkObject* object = nullptr;  // a reference of the node's own
  Role role = Role::application;
  Fl_Widget* widget = nullptr;  // none for the application
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  // What was last sent on.
  bool focused = false;
  bool enabled = true;
  bool showing = false;
  bool active = false;
  std::u32string text;
  int caret = 0;
  // The picture's description as last asked for, kept for the caller.
  std::string description;
};

namespace {

using Node = AccessibleTree::Node;

// ------------------------------------------------------------ GObject types
//
// One instance layout for every role; the roles differ in the interfaces
// their types carry, so that a button offers no text and a field no action.
// The instance points back at its node, and at none once the node is gone
// (the bridge may keep a reference to an object longer than the widget lives).

struct WidgetAccessible {
  AtkObject parent;
  Node* node;
};
struct WidgetAccessibleClass {
  AtkObjectClass parent;
};

Node* nodeOf(gpointer object) { return reinterpret_cast<WidgetAccessible*>(object)->node; }

// --- a field's text, as characters (the toolkit keeps bytes of UTF-8)

std::u32string charactersOf(const char* bytes, int length) {
  gchar* valid = g_utf8_make_valid(bytes, length);
  glong count = 0;
  gunichar* wide = g_utf8_to_ucs4_fast(valid, -1, &count);
  std::u32string characters(reinterpret_cast<const char32_t*>(wide), static_cast<std::size_t>(count));
  g_free(wide);
  g_free(valid);
  return characters;
}

gchar* utf8Of(const std::u32string& characters, int start, int end) {
  const int length = static_cast<int>(characters.size());
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, end);
  static_assert(sizeof(char32_t) == sizeof(gunichar));
  gchar* text = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(characters.data()) + start, end - start, nullptr,
                               nullptr, nullptr);
  return text != nullptr ? text : g_strdup("");
}

Fl_Input_* fieldOf(gpointer object) {
  Node* node = nodeOf(object);
  return node != nullptr && node->role == Role::entry ? static_cast<Fl_Input_*>(node->widget) : nullptr;
}

std::u32string textOf(const Fl_Input_& field) { return charactersOf(field.value(), field.size()); }

// The character offset of a byte offset in the field.
int characterOffset(const Fl_Input_& field, int bytes) {
  return static_cast<int>(charactersOf(field.value(), std::clamp(bytes, 0, field.size())).size());
}

// The byte offset of a character offset in the field.
int byteOffset(const Fl_Input_& field, int characters) {
  const char* value = field.value();
  const int size = field.size();
  int bytes = 0;
  for (int i = 0; i < characters && bytes < size; ++i)
    bytes = static_cast<int>(g_utf8_find_next_char(value + bytes, value + size) - value);
  return std::min(bytes, size);
}

// --- AtkObject

gint nChildren(AtkObject* object) {
  Node* node = nodeOf(object);
  return node != nullptr ? static_cast<gint>(node->children.size()) : 0;
}

AtkObject* refChild(AtkObject* object, gint index) {
  Node* node = nodeOf(object);
  if (node == nullptr || index < 0 || index >= static_cast<gint>(node->children.size())) return nullptr;
  return static_cast<AtkObject*>(g_object_ref(node->children[static_cast<std::size_t>(index)]->object));
}

gint indexInParent(AtkObject* object) {
  Node* node = nodeOf(object);
  if (node == nullptr || node->parent == nullptr) return -1;
  const auto& siblings = node->parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == node) return static_cast<gint>(i);
  return -1;
}

bool isShowing(Fl_Widget& widget) {
  Fl_Window* window = widget.as_window() != nullptr ? widget.as_window() : widget.top_window();
  return window != nullptr && window->shown() && widget.visible_r();
}

AccessibleTree* treeOf(gpointer object) {
  Node* node = nodeOf(object);
  while (node != nullptr && node->parent != nullptr) node = node->parent;
  return node != nullptr ? static_cast<AccessibleTree*>(g_object_get_data(G_OBJECT(node->object), "pelmor-tree"))
                         : nullptr;
}

bool isActiveWindow(const AccessibleTree& tree, Fl_Window& window) { return tree.keyboardWindow() == &window; }

// The toolkit keeps its focus widget while its window has not the keyboard.
bool hasFocus(const AccessibleTree& tree, Fl_Widget& widget) {
  return Fl::focus() == &widget && tree.keyboardWindow() != nullptr && widget.top_window() == tree.keyboardWindow();
}

AtkStateSet* refStateSet(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  Node* node = nodeOf(object);
  if (node == nullptr) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  const AccessibleTree* tree = treeOf(object);
  if (node->widget == nullptr || tree == nullptr) return states;
  Fl_Widget& widget = *node->widget;
  if (widget.visible_r() || widget.as_window() != nullptr) atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  if (isShowing(widget)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  if (widget.active_r()) {
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
  }
  switch (node->role) {
    case Role::frame:
    case Role::alert:
      if (isActiveWindow(*tree, *widget.as_window())) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
      if (node->role == Role::alert) atk_state_set_add_state(states, ATK_STATE_MODAL);
      break;
    case Role::entry:
      atk_state_set_add_state(states, ATK_STATE_EDITABLE);
      atk_state_set_add_state(states, ATK_STATE_SINGLE_LINE);
      [[fallthrough]];
    case Role::pushButton:
    case Role::image:
      if (widget.visible_focus()) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
      if (hasFocus(*tree, widget)) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
      break;
    case Role::application:
    case Role::label:
      break;
  }
  return states;
}

void widgetAccessibleClassInit(gpointer klass, gpointer) {
  auto* objectClass = static_cast<AtkObjectClass*>(klass);
  objectClass->get_n_children = nChildren;
  objectClass->ref_child = refChild;
  objectClass->get_index_in_parent = indexInParent;
  objectClass->ref_state_set = refStateSet;
}

// --- AtkComponent: where a widget stands, and the focus

void extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates) {
  *x = *y = *width = *height = 0;
  Node* node = nodeOf(component);
  if (node == nullptr || node->widget == nullptr) return;
  Fl_Widget& widget = *node->widget;
  *width = widget.w();
  *height = widget.h();
  Fl_Window* window = widget.as_window();
  if (window != nullptr) {
    if (coordinates == ATK_XY_SCREEN) {
      *x = window->x();
      *y = window->y();
    }
    return;
  }
  *x = widget.x();
  *y = widget.y();
  window = widget.top_window();
  if (coordinates == ATK_XY_SCREEN && window != nullptr) {
    *x += window->x();
    *y += window->y();
  }
}

void scheduleSyncFor(gpointer object);

gboolean grabFocus(AtkComponent* component) {
  Node* node = nodeOf(component);
  if (node == nullptr || node->widget == nullptr) return FALSE;
  if (!node->widget->take_focus()) return FALSE;
  scheduleSyncFor(component);
  return TRUE;
}

void componentInit(gpointer interface, gpointer) {
  auto* component = static_cast<AtkComponentIface*>(interface);
  component->get_extents = extents;
  component->grab_focus = grabFocus;
}

// --- AtkAction: a button's click, done in the toolkit's loop, never inside
// the bus's call (Run's click returns only when its run ends).

void pressNow(void* widget) {
  auto* button = static_cast<Fl_Widget*>(widget);
  if (button->active_r() && button->visible_r()) button->do_callback();
}

gboolean doAction(AtkAction* action, gint index) {
  Node* node = nodeOf(action);
  if (node == nullptr || index != 0 || !node->widget->active_r()) return FALSE;
  Fl::add_timeout(0.0, pressNow, node->widget);
  return TRUE;
}

gint nActions(AtkAction*) { return 1; }
const gchar* actionName(AtkAction*, gint index) { return index == 0 ? "click" : nullptr; }
const gchar* actionDescription(AtkAction*, gint index) { return index == 0 ? "Presses the button" : nullptr; }

void actionInit(gpointer interface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(interface);
  action->do_action = doAction;
  action->get_n_actions = nActions;
  action->get_name = actionName;
  action->get_description = actionDescription;
}

// --- AtkText: a field's text and caret, one run of no attributes, one line

gchar* text(AtkText* object, gint start, gint end) {
  const Fl_Input_* field = fieldOf(object);
  return field != nullptr ? utf8Of(textOf(*field), start, end) : g_strdup("");
}

gint characterCount(AtkText* object) {
  const Fl_Input_* field = fieldOf(object);
  return field != nullptr ? static_cast<gint>(textOf(*field).size()) : 0;
}

gunichar characterAt(AtkText* object, gint offset) {
  const Fl_Input_* field = fieldOf(object);
  if (field == nullptr) return 0;
  const std::u32string characters = textOf(*field);
  return offset >= 0 && offset < static_cast<gint>(characters.size())
             ? static_cast<gunichar>(characters[static_cast<std::size_t>(offset)])
             : 0;
}

gint caretOffset(AtkText* object) {
  const Fl_Input_* field = fieldOf(object);
  return field != nullptr ? characterOffset(*field, field->position()) : 0;
}

gboolean setCaretOffset(AtkText* object, gint offset) {
  Fl_Input_* field = fieldOf(object);
  if (field == nullptr) return FALSE;
  field->position(byteOffset(*field, std::max(offset, 0)));
  scheduleSyncFor(object);
  return TRUE;
}

// A single character asked for is that character; any larger unit (word,
// sentence, line, paragraph) is the whole of the one-line field.
gchar* piece(AtkText* object, gint offset, bool character, gint* start, gint* end) {
  const Fl_Input_* field = fieldOf(object);
  const std::u32string characters = field != nullptr ? textOf(*field) : std::u32string();
  const gint length = static_cast<gint>(characters.size());
  if (character) {
    *start = std::clamp(offset, 0, length);
    *end = std::min(*start + 1, length);
  } else {
    *start = 0;
    *end = length;
  }
  return utf8Of(characters, *start, *end);
}

gchar* stringAtOffset(AtkText* object, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  return piece(object, offset, granularity == ATK_TEXT_GRANULARITY_CHAR, start, end);
}

gchar* textAtOffset(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  return piece(object, offset, boundary == ATK_TEXT_BOUNDARY_CHAR, start, end);
}

AtkAttributeSet* runAttributes(AtkText* object, gint, gint* start, gint* end) {
  *start = 0;
  *end = characterCount(object);
  return nullptr;
}

AtkAttributeSet* defaultAttributes(AtkText*) { return nullptr; }

gint nSelections(AtkText* object) {
  const Fl_Input_* field = fieldOf(object);
  return field != nullptr && field->mark() != field->position() ? 1 : 0;
}

gchar* selection(AtkText* object, gint index, gint* start, gint* end) {
  *start = *end = 0;
  const Fl_Input_* field = fieldOf(object);
  if (field == nullptr || index != 0 || field->mark() == field->position()) return nullptr;
  *start = characterOffset(*field, std::min(field->mark(), field->position()));
  *end = characterOffset(*field, std::max(field->mark(), field->position()));
  return utf8Of(textOf(*field), *start, *end);
}

void textInit(gpointer interface, gpointer) {
  auto* text = static_cast<AtkTextIface*>(interface);
  text->get_text = ::text;
  text->get_character_count = characterCount;
  text->get_character_at_offset = characterAt;
  text->get_caret_offset = caretOffset;
  text->set_caret_offset = setCaretOffset;
  text->get_string_at_offset = stringAtOffset;
  text->get_text_at_offset = textAtOffset;
  text->get_run_attributes = runAttributes;
  text->get_default_attributes = defaultAttributes;
  text->get_n_selections = nSelections;
  text->get_selection = selection;
}

// --- AtkImage: the picture, described by its name

const gchar* imageDescription(AtkImage* image) { return atk_object_get_name(reinterpret_cast<AtkObject*>(image)); }

void imageSize(AtkImage* image, gint* width, gint* height) {
  *width = *height = 0;
  Node* node = nodeOf(image);
  if (node == nullptr) return;
  const auto& picture = static_cast<const PictureFrame&>(*node->widget);
  *width = picture.interiorW();
  *height = picture.interiorH();
}

void imagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coordinates) {
  gint width = 0;
  gint height = 0;
  extents(reinterpret_cast<AtkComponent*>(image), x, y, &width, &height, coordinates);
}

// The picture in words, counted when a reader asks: never sent on its own.
const gchar* pictureDescription(AtkObject* object) {
  Node* node = nodeOf(object);
  const AccessibleTree* tree = treeOf(object);
  if (node == nullptr || tree == nullptr) return "";
  node->description = tree->describePicture();
  return node->description.c_str();
}

void imageClassInit(gpointer klass, gpointer) {
  static_cast<AtkObjectClass*>(klass)->get_description = pictureDescription;
}

void imageInit(gpointer interface, gpointer) {
  auto* image = static_cast<AtkImageIface*>(interface);
  image->get_image_description = imageDescription;
  image->get_image_size = imageSize;
  image->get_image_position = imagePosition;
}

void noMethods(gpointer, gpointer) {}

// A type registered once for the process, found again by its name.
GType typeNamed(const char* name, GType parent, GClassInitFunc classInit,
                std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
  if (const GType known = g_type_from_name(name); known != 0) return known;
  const GTypeInfo info{sizeof(WidgetAccessibleClass), nullptr, nullptr, classInit, nullptr, nullptr,
                       sizeof(WidgetAccessible),      0,       nullptr, nullptr};
  const GType type = g_type_register_static(parent, name, &info, GTypeFlags{});
  for (const auto& [interface, init] : interfaces) {
    const GInterfaceInfo interfaceInfo{init, nullptr, nullptr};
    g_type_add_interface_static(type, interface, &interfaceInfo);
  }
  return type;
}

GType widgetType() {
  return typeNamed("PelmorWidgetAccessible", ATK_TYPE_OBJECT, widgetAccessibleClassInit,
                   {{ATK_TYPE_COMPONENT, componentInit}});
}

GType typeFor(Role role) {
  switch (role) {
    case Role::frame:
    case Role::alert:
      return typeNamed("PelmorWindowAccessible", widgetType(), nullptr, {{ATK_TYPE_WINDOW, noMethods}});
    case Role::pushButton:
      return typeNamed("PelmorButtonAccessible", widgetType(), nullptr, {{ATK_TYPE_ACTION, actionInit}});
    case Role::entry:
      return typeNamed("PelmorEntryAccessible", widgetType(), nullptr, {{ATK_TYPE_TEXT, textInit}});
    case Role::image:
      return typeNamed("PelmorImageAccessible", widgetType(), imageClassInit, {{ATK_TYPE_IMAGE, imageInit}});
    case Role::application:
    case Role::label:
      break;
  }
  return widgetType();
}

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

// The role a widget of a window takes, if any.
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
      node->caret = characterOffset(field, field.position());
    }
  }
  return node;
}

// Detached from its objects, which may outlive it in the bridge's hands.
void forget(Node& node) {
  for (auto& child : node.children) forget(*child);
  if (node.role == Role::pushButton) Fl::remove_timeout(pressNow, node.widget);
  reinterpret_cast<WidgetAccessible*>(node.object)->node = nullptr;
  g_object_unref(node.object);
}

void sendState(Node& node, AtkStateType state, bool value) {
  atk_object_notify_state_change(node.object, state, value ? TRUE : FALSE);
}

// The field's text and caret as they now are, sent as what was removed and
// what was inserted in place of it, and where the caret went.
void sendTextChanges(Node& node) {
  const auto& field = static_cast<const Fl_Input_&>(*node.widget);
  std::u32string now = textOf(field);
  if (now != node.text) {
    const std::u32string& before = node.text;
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
      ++tail;
    const int at = static_cast<int>(head);
    const int removed = static_cast<int>(before.size() - head - tail);
    const int inserted = static_cast<int>(now.size() - head - tail);
    gchar* removedText = utf8Of(before, at, at + removed);
    gchar* insertedText = utf8Of(now, at, at + inserted);
    node.text = std::move(now);
    if (removed > 0) g_signal_emit_by_name(node.object, "text-remove", at, removed, removedText);
    if (inserted > 0) g_signal_emit_by_name(node.object, "text-insert", at, inserted, insertedText);
    g_free(removedText);
    g_free(insertedText);
  }
  const int caret = characterOffset(field, field.position());
  if (caret != node.caret) {
    node.caret = caret;
    g_signal_emit_by_name(node.object, "text-caret-moved", caret);
  }
}

void onSyncDue(void* tree) { static_cast<AccessibleTree*>(tree)->sync(); }

}  // namespace

AccessibleTree::AccessibleTree(const char* applicationName, Fl_Window& mainWindow,
                               std::function<std::string()> describePicture)
    : root_(makeNode(Role::application, nullptr, nullptr, applicationName)),
      describePicture_(std::move(describePicture)) {
  // The bridge finds the tree again through its objects.
  g_object_set_data(G_OBJECT(root_->object), "pelmor-tree", this);
  addWindow(mainWindow);
}

AccessibleTree::~AccessibleTree() {
  Fl::remove_timeout(onSyncDue, this);
  forget(*root_);
}

AtkObject* AccessibleTree::root() const { return root_->object; }

namespace {

void scheduleSyncFor(gpointer object) {
  if (AccessibleTree* tree = treeOf(object); tree != nullptr) tree->syncSoon();
}

}  // namespace

AccessibleTree::Node& AccessibleTree::addWindow(Fl_Window& window) {
  const Role role = window.modal() ? Role::alert : Role::frame;
  auto added = makeNode(role, &window, root_.get(), window.label());
  Node& node = *added;
  for (int i = 0; i < window.children(); ++i) {
    Fl_Widget& widget = *window.child(i);
    Role childRole = Role::label;
    if (roleOfWidget(widget, childRole)) node.children.push_back(makeNode(childRole, &widget, &node, widget.label()));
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
  const gint index = indexInParent(window.object);
  g_signal_emit_by_name(window.object, "destroy");
  auto& windows = root_->children;
  const auto at = std::find_if(windows.begin(), windows.end(), [&](const auto& node) { return node.get() == &window; });
  std::unique_ptr<Node> removed = std::move(*at);
  windows.erase(at);
  AtkObject* object = static_cast<AtkObject*>(g_object_ref(removed->object));
  forget(*removed);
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
    sendState(*newlyFocused, ATK_STATE_FOCUSED, true);
  }
}
