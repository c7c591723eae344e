// A program that needs a library the system it is installed on lacks.
int tarvane_probe_answer(void);

int main(void) { return tarvane_probe_answer(); }
