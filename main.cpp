// oac: starts the host layers and the start-up dialogue.
int main() { return 0; }
