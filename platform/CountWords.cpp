/*
 * Picks the Russian noun form from a number's last two digits and pairs the Russian phrase with
 * its English one in a single Message.
 */
#include "CountWords.h"

const char* RussianNounFor(uint64_t n, const char* one, const char* few, const char* many) {
  const uint64_t lastTwo = n % 100, last = n % 10;
  // Tested before the last digit: 112 ends in 2 but takes many, not few.
  if (lastTwo >= 11 && lastTwo <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

Message ByteCount(uint64_t n, CountCase grammaticalCase) {
  const std::string number = std::to_string(n);
  const char* noun = grammaticalCase == CountCase::Genitive ? RussianNounFor(n, "байта", "байт", "байт")
                                                            : RussianNounFor(n, "байт", "байта", "байт");
  return Message(number + " " + noun, number + (n == 1 ? " byte" : " bytes"));
}
