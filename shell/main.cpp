// Program entry. The platform helper replaces this with the test pattern and
// the shell work with the real start-up.
int main() { return 0; }
