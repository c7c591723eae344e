import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';
import { i18n, textsReady } from '@/i18n';
import { LANGUAGES } from '@/i18n/languages';

// The program fetches a language's texts when it is first used; tests switch
// languages at will, so every language is in from the start.
await textsReady;
await i18n.loadLanguages(LANGUAGES.map(({ code }) => code));

afterEach(() => cleanup());
