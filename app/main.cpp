/*
 * Hands the command line to RunKandrivel, whose result becomes the exit code.
 */
#include "app/MainWindow.h"

int main(int argc, char** argv)
{
  return RunKandrivel(argc, argv);
}
