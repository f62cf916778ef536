// A desktop's GTK 3 module, as a session lists it in GTK_MODULES: its start-up calls into GTK 3.
// trayer's GTK 2 loads it lazily and ends at that call ("undefined symbol"); the tray runner must
// keep it out.
extern "C" {

int gtk_widget_device_is_shadowed(void* widget, void* device);

__attribute__((visibility("default"))) void gtk_module_init(int*, char***) {
  gtk_widget_device_is_shadowed(nullptr, nullptr);
}

}
