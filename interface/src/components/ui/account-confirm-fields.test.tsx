import { render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { AccountConfirmFields } from './account-confirm-fields';

const prompts = { email: 'users.deleteTypeEmail', identifier: 'users.deleteTypeIdentifier' };

beforeEach(async () => {
  await i18n.changeLanguage('en');
});

describe('AccountConfirmFields', () => {
  it.each([
    [
      'its email',
      '',
      "To confirm, type the user's email address:",
      'Type the login identifier as shown above: capital letters and spaces around it do not count.',
    ],
    [
      'another address',
      'ada@mail.example.org',
      "To confirm, type the user's login identifier:",
      'Type the login identifier as shown above, not the email address: capital letters and spaces around it do not count.',
    ],
    [
      'an address differing only by capitals, which passes as well',
      'ADA@example.org',
      "To confirm, type the user's login identifier:",
      'Type the login identifier as shown above: capital letters and spaces around it do not count.',
    ],
  ])(
    'for an account known by %s, asks for the login identifier and says how it is matched',
    (_case, contactEmail, prompt, rule) => {
      render(
        <AccountConfirmFields
          user={{ name: 'Ada', email: 'ada@example.org', contactEmail }}
          promptKeys={prompts}
          value=""
          onChange={() => {}}
        />,
      );
      expect(screen.getByLabelText(prompt)).toHaveAccessibleDescription(rule);
      expect(screen.getByText('ada@example.org')).toBeInTheDocument();
      if (contactEmail !== '') expect(screen.getByText(contactEmail)).toBeInTheDocument();
    },
  );
});
