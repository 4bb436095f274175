// The Settings program: its windows run the launcher.
#include "launcher/gtk/LauncherGtk.h"

int main(int argc, char **argv) { return LauncherGtk_Main(argc, argv); }
