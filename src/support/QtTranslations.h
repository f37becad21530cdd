// Qt's own texts (standard buttons, dialogs) in the program's language.
#pragma once

#include "platform/Language.h"

class QCoreApplication;

// Installs Qt's Dutch translations for Dutch; English needs none. The translators belong to `app`.
void loadQtTranslations(QCoreApplication& app, Language language);
