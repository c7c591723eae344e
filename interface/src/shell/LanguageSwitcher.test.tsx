import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { LANGUAGE_STORAGE_KEY } from '@/i18n/languages';
import { LanguageSwitcher } from './LanguageSwitcher';

describe('LanguageSwitcher', () => {
  it('switches, marks the pressed language, sets the document language and stores it', async () => {
    await act(() => i18n.changeLanguage('en'));
    render(<LanguageSwitcher />);
    expect(screen.getByRole('group', { name: 'Language' })).toBeInTheDocument();
    const buttons = screen.getAllByRole('button');
    expect(buttons.map((button) => button.textContent)).toEqual(['EN — English', 'HU — Magyar', 'RO — Română']);
    expect(screen.getByRole('button', { name: /EN/ })).toHaveAttribute('aria-pressed', 'true');

    // Every visible text follows the click at once, with nothing to fetch first.
    fireEvent.click(screen.getByRole('button', { name: /HU/ }));
    expect(screen.getByRole('group', { name: 'Nyelv' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /HU/ })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: /EN/ })).toHaveAttribute('aria-pressed', 'false');
    expect(document.documentElement.lang).toBe('hu');
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe('hu');
    await act(() => i18n.changeLanguage('en'));
  });
});
