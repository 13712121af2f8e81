#include "tarvik95/StartUp.h"

int main(int argc, char** argv) { return qtui::RunTarvik95(argc, argv); }
