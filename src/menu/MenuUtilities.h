#pragma once

class QWidget;
struct Environment;

// The hidden utilities of the full menu.

// Label2: asks whether to switch on the parallel verification. On Yes it
// stores the relaciones_fijas row 'Comprobacion_Quintrel' = 'SI', read by the
// upkeep at the next start, and leaves the program (exitProgram). Returns
// true when the program is ending.
bool enableParallelCheck(Environment& e);

// Command3: collects the menu form's texts for translation.
void generateCaptions(Environment& e, QWidget& menu);
