#include "qt/StartUp.h"

int main(int argc, char** argv) { return qtui::RunTarvik95(argc, argv); }
