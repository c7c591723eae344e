import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// Area pages are lazy chunks: on a loaded machine the first import of one takes well over the
// library's default 1 s, so every findBy…/waitFor waits as long as a slow machine needs (the
// suites' own time limit stays above it).
configure({ asyncUtilTimeout: 20_000 });

afterEach(() => cleanup());
