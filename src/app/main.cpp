/*
 * Builds the application object and returns runProgram's exit code from main.
 */
#include "app/Application.h"
#include "app/ProgramMain.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    return runProgram(app);
}
