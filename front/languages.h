// The language lexicons besides English, with the names users and editors
// give them: the tag's language alone (de, fr), and the names of Emacs's
// ispell dictionary list (deutsch8, francais, castellano).
#pragma once

#include <vector>

#include "front/lexicon_choice.h"

namespace tirvak_front {

const std::vector<KnownLanguage>& LanguagesBesidesEnglish();

}  // namespace tirvak_front
