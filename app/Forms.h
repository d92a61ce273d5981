#pragma once

// Program-wide references to the application shell's windows; each is set once
// when its window is created at start-up and never changes.

namespace app {

class TFormGlavn;
class TFormZastavka;
class TForm_o_prilojenii;
class TForm_versii;

extern TFormGlavn* FormGlavn;
extern TFormZastavka* FormZastavka;
extern TForm_o_prilojenii* Form_o_prilojenii;
extern TForm_versii* Form_versii;

} // namespace app
