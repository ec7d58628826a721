#include "platform/wx/toolbar_gtk.h"

#include <gtk/gtk.h>
#include <wx/toolbar.h>

#include <string>

namespace platform {

namespace {

// Style rules for one widget only (the "*" matches the widget's own node),
// above the theme's, so that its toolbar rules lose. A widget keeps one
// such provider: setting a size again replaces the rules.
void SetStyle(GtkWidget* widget, const std::string& css) {
  static const char kKey[] = "platform-tool-size";
  auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), kKey));
  if (provider == nullptr) {
    provider = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The widget owns it from now on.
    g_object_set_data_full(G_OBJECT(widget), kKey, provider, g_object_unref);
  }
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
}

}  // namespace

bool SetToolButtonSize(wxToolBar* bar, int width, int height) {
  // A one-pixel border stays so the button still looks pressed; the
  // content box is what is left inside it.
  constexpr int kBorder = 1;
  if (bar == nullptr || width <= 2 * kBorder || height <= 2 * kBorder) return false;
  GtkToolbar* toolbar = bar->GTKGetToolbar();
  if (toolbar == nullptr) return false;
  const std::string item_css = "* { margin: 0; padding: 0; border-width: 0; }";
  const std::string button_css = "* { margin: 0; padding: 0; border-width: " + std::to_string(kBorder) +
                                 "px; min-width: " + std::to_string(width - 2 * kBorder) +
                                 "px; min-height: " + std::to_string(height - 2 * kBorder) + "px; }";
  const int count = gtk_toolbar_get_n_items(toolbar);
  for (int i = 0; i < count; ++i) {
    GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, i);
    if (item == nullptr || GTK_IS_SEPARATOR_TOOL_ITEM(item)) continue;
    SetStyle(GTK_WIDGET(item), item_css);
    GtkWidget* button = gtk_bin_get_child(GTK_BIN(item));
    if (button != nullptr) SetStyle(button, button_css);
  }
  gtk_widget_queue_resize(GTK_WIDGET(toolbar));
  bar->InvalidateBestSize();
  return true;
}

}  // namespace platform
