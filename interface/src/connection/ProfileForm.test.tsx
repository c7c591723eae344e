import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { capacityBytes, capacityText } from './capacity';
import { commandError } from '@/test/fake-bridge';
import { ProfileForm } from './ProfileForm';
import type { Profile } from './types';

const stored: Profile = {
  id: '8f1d3c2a-5b6e-4f70-9a81-b2c3d4e5f607',
  name: 'Head office',
  baseUrl: 'https://files.example.com/',
  username: 'admin@example.com',
  lastConnectedAt: null,
  diskCapacityBytes: 250_000_000,
};

describe('capacity conversions', () => {
  it.each([
    [null, ''],
    [2e12, '2000'],
    [1.5e9, '1.5'],
    [250_000_000, '0.25'],
  ])('shows %s bytes as "%s"', (bytes, text) => {
    expect(capacityText(bytes)).toBe(text);
  });

  it.each([
    ['', null],
    ['   ', null],
    ['0', null],
    ['-2', null],
    ['abc', null],
    ['1.5', 1_500_000_000],
    [' 2 ', 2_000_000_000],
    ['0.1', 100_000_000],
    ['1.0000000004', 1_000_000_000],
  ])('stores "%s" as %s bytes', (text, bytes) => {
    expect(capacityBytes(text)).toBe(bytes);
  });
});

describe('ProfileForm', () => {
  const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;

  it('edits a stored connection and sends the texts as typed with the capacity in bytes', async () => {
    const onSubmit = vi.fn(async () => {});
    render(<ProfileForm initial={stored} onSubmit={onSubmit} onCancel={() => {}} />);
    expect(screen.getByRole('heading', { name: 'Edit connection' })).toBeInTheDocument();
    expect(field('Disk capacity (GB, optional)').value).toBe('0.25');

    fireEvent.change(field('Label'), { target: { value: ' Branch ' } });
    fireEvent.change(field('Disk capacity (GB, optional)'), { target: { value: '1.5' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));

    await waitFor(() =>
      expect(onSubmit).toHaveBeenCalledWith({
        name: ' Branch ',
        baseUrl: 'https://files.example.com/',
        username: 'admin@example.com',
        diskCapacityBytes: 1_500_000_000,
      }),
    );
  });

  it('does not submit while a required field is empty', () => {
    const onSubmit = vi.fn(async () => {});
    render(<ProfileForm onSubmit={onSubmit} onCancel={() => {}} />);
    expect(screen.getByRole('heading', { name: 'Add connection' })).toBeInTheDocument();
    fireEvent.change(field('Label'), { target: { value: 'Branch' } });
    fireEvent.change(field('Server address'), { target: { value: 'files.example.com' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(field('Username')).toBeInvalid();
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it('shows the native side’s refusal and stays open for another try', async () => {
    const onSubmit = vi.fn().mockRejectedValueOnce(commandError('insecureUrl', 'http://files.example.com'));
    const onCancel = vi.fn();
    render(<ProfileForm initial={stored} onSubmit={onSubmit} onCancel={onCancel} />);
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));

    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Only HTTPS connections are allowed: http://files.example.com',
    );
    expect(screen.getByRole('button', { name: 'Save' })).toBeEnabled();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});
