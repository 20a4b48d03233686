/*
 * Puts a round's running score into words, appending clause by clause to one string.
 */
#include "play/par_standing.h"

#include <cstdlib>

std::string totalAgainstPar(int strokes, int par, int holesPlayed) {
  std::string text = "Total " + std::to_string(strokes);
  if (par > 0) {
    const int over = strokes - par;
    // The word carries the sign: 14 strokes against par 16 give -2, negated to "2 under par".
    text += over == 0  ? ", level par"
            : over > 0 ? ", " + std::to_string(over) + " over par"
                       : ", " + std::to_string(-over) + " under par";
  }
  return text + " after " + std::to_string(holesPlayed) + (holesPlayed == 1 ? " hole" : " holes");
}
