/*
 * Decides whether a command may run: with a view any command, without one only the listed numbers
 * and two ranges.
 */
#include "view/startup_command_table_least.h"

bool CanRunCommand(View* view, int command) {
    if (view) return true;
    switch (command) {
        case 5601:  // open
        case 5615:  // printer choice
        case 1225:  // exit
        case 1245:  // about
        case 1261:  // update check
            return true;
        default:
            return (command >= 1020 && command <= 1030) || (command >= 1208 && command <= 1288);
    }
}
